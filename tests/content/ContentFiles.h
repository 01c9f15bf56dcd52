#pragma once
// The shipped content as the content tests read it (assets/ is test::ShippedAssets()): the catalogue read through the
// game's own loader, and the lines of a list file. Each call reads the files afresh.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/puzzle/CatalogueLoader.h"
#include "tests/support/ShippedAssets.h"

namespace content {

// assets/levels.json through game::LoadCatalogueFile; nullopt with the loader's line in *error.
std::optional<game::Catalogue> ShippedCatalogue(std::string* error);

// The lines of a text file without their line ends, leaving out blank lines and lines that start with '#'.
std::vector<std::string> ReadListLines(const std::filesystem::path& file);

// The text of the Text component on the object at `objectPath` ("/Canvas/Gameplay/WinPanel/Box/Title") of the shipped
// scene assets/scenes/<scene>.json, as authored; nullopt with the reason in *error.
std::optional<std::string> SceneText(const std::string& scene, std::string_view objectPath, std::string* error);

// The names (without extension) of the files in `dir` with extension `extension` (".svg"), sorted.
std::vector<std::string> FileStems(const std::filesystem::path& dir, const std::string& extension);

}  // namespace content
