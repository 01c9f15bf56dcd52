#pragma once
// Why the game cannot start, told to a desktop player who started it from a menu and sees no terminal: a message box
// on the display, with an OK button. Only where a display is there: SDL's dummy and offscreen drivers show nothing,
// so there the line is for standard error alone.
#include <string>

namespace engine::sdl {

// Shows `line` under `title` and returns once the player closes the box; false (and nothing shown) when there is no
// display to show it on.
bool ShowStartNotice(const std::string& title, const std::string& line);

}  // namespace engine::sdl
