/*
 * Asks SDL for the folder and copies the answer into a path before SDL_free releases the string,
 * so the caller owns nothing of SDL's.
 */
#include "engine/backend/sdl/DataFolder.h"

#include <SDL.h>

#include "engine/backend/sdl/SdlHandles.h"

namespace engine::sdl {

std::optional<std::filesystem::path> PlayerDataFolder(std::string* error) {
    char* path = SDL_GetPrefPath("", "kalimor");
    if (!path) {
        *error = "no folder for the saved game (" + SdlError() + "); give one with --data-dir DIR";
        return std::nullopt;
    }
    std::filesystem::path folder(path);
    SDL_free(path);
    return folder;
}

}  // namespace engine::sdl
