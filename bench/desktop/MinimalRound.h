#pragma once
// The baseline the desktop game is measured against: what a minimal SDL2 program does to show a round-like screen
// with the same libraries and the same renderer, and nothing more. A background, one SVG picture rasterised once by
// librsvg at 600 pixels, 20 key and slot sprites (one SVG key cap rasterised once), 20 Arabic text lines shaped
// right to left by SDL2_ttf with HarfBuzz, each a texture made once; every frame copies them all.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>
#include <vector>

namespace bench {

class MinimalRound {
public:
    // Everything made on `renderer` (which outlives it) now; error() says what could not be.
    explicit MinimalRound(SDL_Renderer* renderer);
    ~MinimalRound();
    MinimalRound(const MinimalRound&) = delete;
    MinimalRound& operator=(const MinimalRound&) = delete;

    const std::string& error() const { return error_; }
    // One frame at `width` x `height` pixels, presented.
    void Draw(int width, int height);

private:
    SDL_Texture* Svg(const std::string& svg, int width, int height);

    SDL_Renderer* renderer_;
    TTF_Font* font_ = nullptr;
    SDL_Texture* picture_ = nullptr;
    SDL_Texture* key_ = nullptr;
    std::vector<SDL_Texture*> texts_;
    std::string error_;
};

}  // namespace bench
