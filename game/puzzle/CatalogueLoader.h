#pragma once
// Reading the puzzle catalogue: a JSON array of Level records, from assets/levels.json or given whole (the driver's
// boot `levels`). A catalogue is taken whole or not at all: the first entry that breaks a rule refuses it with one
// line naming the source, the entry and the rule, e.g.
//   assets/levels.json: entry 12 ("قططططططططط"): correctName has 11 letters; at most 10 fit the answer row
// Entries are numbered from 0, as their catalogue index.
//
// Rules: a non-empty array of objects; each has `correctName` (1 to 10 letters, each an Arabic letter U+0621-U+064A
// other than the tatweel U+0640) and `level` (0 to 999, since played entries sort 1000 higher); fields have their
// record's types; no unknown keys (a misspelt key would silently keep a default); `spriteName` is a plain name, not a
// path; no entry repeats an earlier one (entries are found by searching the list). Missing `correctMessage` and
// `wrongMessage` keep "Correct Message" and "Wrong Message", a missing `spriteName` is "".
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/puzzle/Level.h"

namespace game {

inline constexpr size_t kMaxAnswerLetters = 10;
inline constexpr int32_t kMaxLevelNumber = 999;
// Far beyond any catalogue, small enough that a wrong file is refused before it is read.
inline constexpr size_t kMaxCatalogueBytes = 4 << 20;

using Catalogue = std::vector<Level>;

// `label` names the source in messages ("assets/levels.json"). nullopt with one line in *error when refused.
std::optional<Catalogue> LoadCatalogueFile(const std::filesystem::path& file, std::string_view label,
                                           std::string* error);
std::optional<Catalogue> LoadCatalogueText(std::string_view text, std::string_view label, std::string* error);
std::optional<Catalogue> LoadCatalogueJson(const nlohmann::json& value, std::string_view label, std::string* error);

// The same value rules for records already in memory (levels authored in a scene): false with one line in *error.
bool CheckCatalogue(const Catalogue& levels, std::string_view label, std::string* error);

// The rule a single answer breaks, or "" when it is a valid answer.
std::string CheckAnswer(std::string_view correctName);

}  // namespace game
