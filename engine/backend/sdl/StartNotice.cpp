#include "engine/backend/sdl/StartNotice.h"

#include <string_view>

#include "engine/backend/sdl/SdlLibrary.h"

namespace engine::sdl {

bool ShowStartNotice(const std::string& title, const std::string& line) {
    const SdlSubsystem video(SDL_INIT_VIDEO);
    if (!video.ok()) return false;
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver.empty() || driver == "dummy" || driver == "offscreen") return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), line.c_str(), nullptr) == 0;
}

}  // namespace engine::sdl
