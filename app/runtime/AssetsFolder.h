#pragma once
// Where the game's assets are, for either front end: the folder given (--assets), else the installed one
// (<prefix>/share/kalimor beside <prefix>/bin/kalimor, as `cmake --install` lays it out), else an "assets" folder
// next to the program, else the source tree's (a build tree's binary).
#include <filesystem>
#include <optional>
#include <string>

namespace app {

// Nullopt with one line in *error when none of them is there.
std::optional<std::filesystem::path> FindAssets(const std::optional<std::filesystem::path>& given, std::string* error);

}  // namespace app
