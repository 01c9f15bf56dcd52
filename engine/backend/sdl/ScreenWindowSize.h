#pragma once
// The size the windowing system itself gives a window, in window units, where SDL's record of it can differ from
// what is on the screen (X11: see WindowSettler.h); nothing where SDL's record is the only word on it.
#include <SDL.h>

#include <optional>

#include "engine/ui/Vec2.h"

namespace engine::sdl {

std::optional<Vec2> ScreenWindowSize(SDL_Window* window);

}  // namespace engine::sdl
