#pragma once
// The data folder a player or a script names (--data-dir), made ready for the preference store: made with its
// parents if missing. Either front end refuses the argument when this fails.
#include <filesystem>
#include <string>

namespace app {

// False with "cannot use the data folder DIR" in *error when the folder cannot be made or is not a folder.
bool PrepareDataFolder(const std::filesystem::path& folder, std::string* error);

}  // namespace app
