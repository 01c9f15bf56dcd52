#pragma once
// Hands an address to the desktop's opener (xdg-open), which picks the browser or the store app. It returns at once:
// the opener runs on its own, detached from the game, so a slow browser never holds a frame.
#include <string>
#include <string_view>

namespace engine {

// False with one line in *error when the opener cannot be started (not installed, no processes left).
bool OpenWithSystemOpener(std::string_view address, std::string* error);

}  // namespace engine
