/*
 * Helpers that turn files on disk into plain values for the content tests. A list file or
 * directory that cannot be opened gives an empty result, not an error, so a caller that needs
 * entries checks for emptiness.
 */
#include "tests/content/ContentFiles.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace content {

std::optional<game::Catalogue> ShippedCatalogue(std::string* error) {
    return game::LoadCatalogueFile(::test::ShippedAssets() / "levels.json", "assets/levels.json", error);
}

std::vector<std::string> ReadListLines(const std::filesystem::path& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        // getline cuts at '\n' only; a '\r' left over would make a blank line look filled.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> FileStems(const std::filesystem::path& dir, const std::string& extension) {
    std::vector<std::string> stems;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        if (entry.is_regular_file() && entry.path().extension() == extension)
            stems.push_back(entry.path().stem().string());
    // Directory iteration has no fixed order.
    std::sort(stems.begin(), stems.end());
    return stems;
}

}  // namespace content
