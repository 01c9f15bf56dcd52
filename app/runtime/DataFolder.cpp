#include "app/runtime/DataFolder.h"

#include <system_error>

namespace app {

// Turns filesystem failures into false plus a message; a path that already is a directory counts
// as success.
bool PrepareDataFolder(const std::filesystem::path& folder, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (!ec && std::filesystem::is_directory(folder, ec)) return true;
    *error = "cannot use the data folder " + folder.string();
    return false;
}

}  // namespace app
