#pragma once
// Reading the puzzle catalogue: a JSON array of Level records, from assets/levels.json or given whole (the driver's
// boot `levels`). A catalogue is taken whole or not at all: the first entry that breaks a rule refuses it with one
// line naming the source, the entry and the rule, e.g.
//   assets/levels.json: entry 12 ("قططططططططط"): correctName has 11 letters; at most 10 fit the answer row
// Entries are numbered from 0, as their catalogue index.
//
// Rules: a non-empty array of objects; each has a `spriteName` (a plain picture name under "Images/", not a path),
// a `correctName` of 1 to 10 letters and a `level` from 0 to 999 (played entries sort 1000 higher); fields have their
// record's types; no unknown keys (a misspelt key would silently keep a default). Missing `correctMessage` and
// `wrongMessage` keep "Correct Message" and "Wrong Message". Equal entries are two puzzles: the game keeps the position
// of the entry it plays and never searches for it.
//
// An answer letter is one UTF-16 code unit, shown alone on a key and in a slot. The Arabic letters U+0621-U+064A
// (other than the tatweel) are what answers are made of; any other character a key can show (a Latin letter, say)
// is still a key like the others, and is told in one info line on the log when the catalogue is taken. What no key
// can show refuses the catalogue: a combining mark, a space or control character, half of a surrogate pair.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/puzzle/Level.h"

namespace engine {
class Log;
}

namespace game {

inline constexpr size_t kMaxAnswerLetters = 10;
inline constexpr int32_t kMaxLevelNumber = 999;
// Far beyond any catalogue, small enough that a wrong file is refused before it is read.
inline constexpr size_t kMaxCatalogueBytes = 4 << 20;

using Catalogue = std::vector<Level>;

// `label` names the source in messages ("assets/levels.json"). nullopt with one line in *error when refused; the
// info lines of a taken catalogue go to `log` when one is given.
std::optional<Catalogue> LoadCatalogueFile(const std::filesystem::path& file, std::string_view label,
                                           std::string* error, engine::Log* log = nullptr);
std::optional<Catalogue> LoadCatalogueText(std::string_view text, std::string_view label, std::string* error,
                                           engine::Log* log = nullptr);
std::optional<Catalogue> LoadCatalogueJson(const nlohmann::json& value, std::string_view label, std::string* error,
                                           engine::Log* log = nullptr);

// The same rules for records already in memory (levels authored in a scene): false with one line in *error.
bool CheckCatalogue(const Catalogue& levels, std::string_view label, std::string* error, engine::Log* log = nullptr);

// The rule a single answer breaks, or "" when a round can play it; a letter outside the Arabic ones adds a note
// ("correctName letter 3 is U+0041 \"A\", ...") to *notes.
std::string CheckAnswer(std::string_view correctName, std::vector<std::string>* notes = nullptr);

}  // namespace game
