/*
 * Returns the first usable assets folder, or nothing with a message in *error. A folder given by
 * the caller is final: when it is missing the search stops there.
 */
#include "app/runtime/AssetsFolder.h"

#include <system_error>

#include "engine/platform/Files.h"

namespace app {

namespace fs = std::filesystem;

std::optional<fs::path> FindAssets(const std::optional<fs::path>& given, std::string* error) {
    std::error_code ec;
    if (given) {
        if (fs::is_directory(*given, ec)) return *given;
        *error = "the assets folder " + given->string() + " does not exist";
        return std::nullopt;
    }
    std::string unknown;  // without the program's own path, only the source tree's assets are left to try
    if (const std::optional<fs::path> exe = engine::ExecutablePath(&unknown)) {
        // For /opt/k/bin/kalimor this tries /opt/k joined with the installed path, then
        // /opt/k/bin/assets. A candidate must hold scenes/, so an unrelated folder is passed over.
        for (const fs::path& candidate : {exe->parent_path().parent_path() / KALIMOR_INSTALLED_ASSETS,
                                          exe->parent_path() / "assets"})
            if (fs::is_directory(candidate / "scenes", ec)) return candidate;
    }
    const fs::path source = KALIMOR_SOURCE_ASSETS;
    if (fs::is_directory(source, ec)) return source;
    *error = "no assets folder found (give one with --assets DIR)";
    return std::nullopt;
}

}  // namespace app
