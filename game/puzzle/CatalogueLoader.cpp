#include "game/puzzle/CatalogueLoader.h"

#include <array>
#include <fstream>
#include <iterator>
#include <unordered_map>
#include <utility>

#include "engine/json/ParseJson.h"
#include "engine/json/RecordJson.h"
#include "engine/text/Utf8.h"

namespace game {
namespace {

using nlohmann::json;

constexpr char16_t kFirstArabicLetter = u'\u0621';
constexpr char16_t kLastArabicLetter = u'\u064A';
constexpr char16_t kTatweel = u'\u0640';

constexpr std::array<std::string_view, 5> kFieldNames = {"spriteName", "correctName", "level", "correctMessage",
                                                         "wrongMessage"};

bool IsKnownField(std::string_view key) {
    for (std::string_view name : kFieldNames)
        if (name == key) return true;
    return false;
}

const char* KindOf(const json& value) { return engine::record_json::KindName(value.type()); }

// A sprite name is looked up under "Images/"; it may name a subfolder there but must never climb out of it.
std::string CheckSpriteName(std::string_view name) {
    bool unsafe = !name.empty() && name.front() == '/';
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment = name.substr(start, end - start);
        if (segment == "." || segment == "..") unsafe = true;
        start = end + 1;
    }
    for (char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || byte < 0x20 || byte == 0x7F) unsafe = true;
    }
    if (!unsafe) return {};
    return "spriteName " + json(std::string(name)).dump(-1, ' ', false, json::error_handler_t::replace) +
           " must stay inside the picture folder (no \"..\", no leading \"/\", no control characters)";
}

std::string LevelRangeRule(const std::string& shown) {
    return "level is " + shown + "; level numbers run from 0 to " + std::to_string(kMaxLevelNumber);
}

// "levels.json: entry 3" and, once the answer is known to be text, ` ("قطة")`.
std::string EntryLabel(std::string_view label, size_t index, const std::string* answer) {
    std::string where = std::string(label) + ": entry " + std::to_string(index);
    if (answer) where += " (" + json(*answer).dump(-1, ' ', false, json::error_handler_t::replace) + ")";
    return where;
}

// The rules on the values of a record, wherever it came from, and on the catalogue as a whole.
class LevelChecker {
public:
    // The rule `level` (entry `index`) breaks, or "".
    std::string Check(const Level& level, size_t index) {
        if (level.level < 0 || level.level > kMaxLevelNumber) return LevelRangeRule(std::to_string(level.level));
        if (std::string rule = CheckAnswer(level.correctName); !rule.empty()) return rule;
        const std::pair<std::string_view, const std::string*> texts[] = {
            {"spriteName", &level.spriteName}, {"correctMessage", &level.correctMessage},
            {"wrongMessage", &level.wrongMessage}};
        for (const auto& [field, text] : texts) {
            std::string problem;
            if (!engine::Utf8ToUtf16(*text, &problem)) return std::string(field) + " is not valid UTF-8: " + problem;
        }
        if (std::string rule = CheckSpriteName(level.spriteName); !rule.empty()) return rule;
        // Equal entries are allowed: the game keeps the position of the entry it plays, it never searches for it.
        (void)index;
        return {};
    }
};

// The rules on the shape of one entry as JSON; the record read from it, or the rule it breaks in *rule.
std::optional<Level> ReadEntry(const json& entry, std::string* rule) {
    auto fail = [&](std::string text) {
        *rule = std::move(text);
        return std::nullopt;
    };
    for (const auto& [key, value] : entry.items())
        if (!IsKnownField(key))
            return fail("unknown field \"" + key +
                        "\"; a level has spriteName, correctName, level, correctMessage and wrongMessage");
    if (!entry.contains("correctName")) return fail("correctName is missing");
    if (!entry.contains("level")) return fail("level is missing");

    // Checked before the record is read, so a number too large for the field still names this rule.
    const json& number = entry["level"];
    if (number.is_number_integer()) {
        const bool inRange = number.is_number_unsigned()
                                 ? number.get<uint64_t>() <= kMaxLevelNumber
                                 : number.get<int64_t>() >= 0 && number.get<int64_t>() <= kMaxLevelNumber;
        if (!inRange) return fail(LevelRangeRule(number.dump()));
    }
    Level level;
    if (!engine::FromJson(entry, level, rule)) return std::nullopt;
    return level;
}

const char* kEmptyRule = "the catalogue is empty; at least one level is needed";

}  // namespace

std::string CheckAnswer(std::string_view correctName) {
    std::string problem;
    const std::optional<std::u16string> letters = engine::Utf8ToUtf16(correctName, &problem);
    if (!letters) return "correctName is not valid UTF-8: " + problem;
    if (letters->empty()) return "correctName is empty; an answer needs at least 1 letter";
    if (letters->size() > kMaxAnswerLetters)
        return "correctName has " + std::to_string(letters->size()) + " letters; at most " +
               std::to_string(kMaxAnswerLetters) + " fit the answer row";
    for (size_t i = 0; i < letters->size(); ++i) {
        const char16_t unit = (*letters)[i];
        const std::string which = "correctName letter " + std::to_string(i + 1) + " is " + engine::CodePointName(unit);
        if (unit == kTatweel) return which + ", the tatweel, which stretches a joint and is not a letter";
        if (unit < kFirstArabicLetter || unit > kLastArabicLetter)
            return which + ", not an Arabic letter (U+0621\u2013U+064A)";
    }
    return {};
}

std::optional<Catalogue> LoadCatalogueJson(const json& value, std::string_view label, std::string* error) {
    auto fail = [&](std::string line) {
        if (error) *error = std::move(line);
        return std::nullopt;
    };
    if (!value.is_array())
        return fail(std::string(label) + ": the catalogue must be an array of level records, not " + KindOf(value));
    if (value.empty()) return fail(std::string(label) + ": " + kEmptyRule);
    Catalogue levels;
    levels.reserve(value.size());
    LevelChecker checker;
    for (size_t i = 0; i < value.size(); ++i) {
        const json& entry = value[i];
        if (!entry.is_object())
            return fail(EntryLabel(label, i, nullptr) + ": must be a level record (an object), not " + KindOf(entry));
        const auto answer = entry.find("correctName");
        const std::string* named = answer != entry.end() && answer->is_string() ? &answer->get_ref<const std::string&>()
                                                                                : nullptr;
        std::string rule;
        std::optional<Level> level = ReadEntry(entry, &rule);
        if (level) rule = checker.Check(*level, i);
        else if (rule.empty()) rule = "cannot be read as a level record";
        if (!rule.empty()) return fail(EntryLabel(label, i, named) + ": " + rule);
        levels.push_back(std::move(*level));
    }
    return levels;
}

bool CheckCatalogue(const Catalogue& levels, std::string_view label, std::string* error) {
    auto fail = [&](std::string line) {
        if (error) *error = std::move(line);
        return false;
    };
    if (levels.empty()) return fail(std::string(label) + ": " + kEmptyRule);
    LevelChecker checker;
    for (size_t i = 0; i < levels.size(); ++i)
        if (std::string rule = checker.Check(levels[i], i); !rule.empty())
            return fail(EntryLabel(label, i, &levels[i].correctName) + ": " + rule);
    return true;
}

std::optional<Catalogue> LoadCatalogueText(std::string_view text, std::string_view label, std::string* error) {
    std::string problem;
    const std::optional<json> value = engine::ParseJson(text, engine::kDefaultJsonDepth, &problem);
    if (!value) {
        if (error) *error = std::string(label) + ": " + problem;
        return std::nullopt;
    }
    return LoadCatalogueJson(*value, label, error);
}

std::optional<Catalogue> LoadCatalogueFile(const std::filesystem::path& file, std::string_view label,
                                           std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::string(label) + ": " + why;
        return std::nullopt;
    };
    std::error_code code;
    const auto size = std::filesystem::file_size(file, code);
    if (code) return fail("cannot be read: " + code.message());
    if (size > kMaxCatalogueBytes)
        return fail("is " + std::to_string(size) + " bytes; a catalogue holds at most " +
                    std::to_string(kMaxCatalogueBytes) + " bytes");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot be opened");
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("could not be read to its end");
    return LoadCatalogueText(text, label, error);
}

}  // namespace game
