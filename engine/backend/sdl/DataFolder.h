#pragma once
// Where a player's saved game and settings live by default: the XDG data folder SDL names for the game
// ($XDG_DATA_HOME/kalimor, usually ~/.local/share/kalimor), made if missing.
#include <filesystem>
#include <optional>
#include <string>

namespace engine::sdl {

// Nullopt with one line in *error when the folder cannot be named or made.
std::optional<std::filesystem::path> PlayerDataFolder(std::string* error);

}  // namespace engine::sdl
