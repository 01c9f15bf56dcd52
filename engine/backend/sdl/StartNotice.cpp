#include "engine/backend/sdl/StartNotice.h"

#include <string_view>

#include "engine/backend/sdl/SdlLibrary.h"

namespace engine::sdl {
namespace {

// SDL's box neither wraps nor scrolls: a long line runs off both sides of the screen, so it is broken at spaces.
constexpr size_t kLineWidth = 72;

std::string Wrapped(const std::string& line) {
    std::string out;
    size_t start = 0;
    while (line.size() - start > kLineWidth) {
        size_t cut = line.rfind(' ', start + kLineWidth);
        if (cut == std::string::npos || cut <= start) cut = line.find(' ', start + kLineWidth);
        if (cut == std::string::npos) break;
        out += line.substr(start, cut - start) + "\n";
        start = cut + 1;
    }
    return out + line.substr(start);
}

}  // namespace

bool ShowStartNotice(const std::string& title, const std::string& line) {
    const SdlSubsystem video(SDL_INIT_VIDEO);
    if (!video.ok()) return false;
    const std::string_view driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if (driver.empty() || driver == "dummy" || driver == "offscreen") return false;
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), Wrapped(line).c_str(), nullptr) == 0;
}

}  // namespace engine::sdl
