/*
 * Asks the X server itself for a window's width and height, using the handles SDL gives out; there
 * is no value for a null window, a failed query, a zero size or another windowing system.
 */
#include "engine/backend/sdl/ScreenWindowSize.h"

#include <SDL_syswm.h>

namespace engine::sdl {

std::optional<Vec2> ScreenWindowSize(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it is set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return std::nullopt;
    ::Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    if (!XGetGeometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth) ||
        width == 0 || height == 0)
        return std::nullopt;
    return Vec2{static_cast<float>(width), static_cast<float>(height)};
#else
    (void)window;
    return std::nullopt;
#endif
}

}  // namespace engine::sdl
