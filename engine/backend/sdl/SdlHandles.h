#pragma once
// Owning handles for the SDL libraries' objects, so every surface, texture, font, chunk, renderer and window is
// released exactly once, whichever way the code that made it leaves.
#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

namespace engine::sdl {

template <typename T, void (*Free)(T*)>
struct SdlDeleter {
    void operator()(T* p) const {
        if (p) Free(p);
    }
};

using SurfacePtr = std::unique_ptr<SDL_Surface, SdlDeleter<SDL_Surface, SDL_FreeSurface>>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter<SDL_Texture, SDL_DestroyTexture>>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter<SDL_Renderer, SDL_DestroyRenderer>>;
using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter<SDL_Window, SDL_DestroyWindow>>;
using FontPtr = std::unique_ptr<TTF_Font, SdlDeleter<TTF_Font, TTF_CloseFont>>;
using ChunkPtr = std::unique_ptr<Mix_Chunk, SdlDeleter<Mix_Chunk, Mix_FreeChunk>>;

// What SDL last said went wrong, for a log line; never empty.
inline std::string SdlError() {
    const char* text = SDL_GetError();
    return text && *text ? std::string(text) : std::string("SDL gave no reason");
}

}  // namespace engine::sdl
