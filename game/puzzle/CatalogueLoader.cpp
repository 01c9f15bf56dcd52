/*
 * Turns catalogue text into Level records in steps that call one another: file to text, text to
 * JSON, JSON to records. The file and text steps put the label before their own failures and
 * otherwise pass label, error and log on. A JSON entry meets the field table first, is converted,
 * then has its values checked; a record already in memory is written back to JSON so that it meets
 * the same table. One CatalogueChecker per call carries the error line and gathers notes, which
 * are logged only after the last entry has passed.
 */
#include "game/puzzle/CatalogueLoader.h"

#include <utility>

#include "engine/json/BoundedFile.h"
#include "engine/json/JsonDescribe.h"
#include "engine/json/JsonFields.h"
#include "engine/json/ParseJson.h"
#include "engine/json/RecordJson.h"
#include "engine/log/Log.h"
#include "engine/text/LoneCharacter.h"
#include "engine/text/Utf8.h"

namespace game {
namespace {

using engine::JsonField;
using engine::JsonType;
using nlohmann::json;

// The tatweel lies inside this range, so it has to be excluded separately where the range is
// tested.
constexpr char16_t kFirstArabicLetter = u'\u0621';
constexpr char16_t kLastArabicLetter = u'\u064A';
constexpr char16_t kTatweel = u'\u0640';

// A sprite name is looked up under "Images/"; it may name a subfolder there but must never climb out of it.
std::string PictureName(const json& value) {
    // get_ref throws on a value that is not a string, so this rule relies on the type having been
    // checked before it runs.
    const std::string& name = value.get_ref<const std::string&>();
    bool unsafe = !name.empty() && name.front() == '/';
    // The bound is <= so that the part after a final slash is looked at too. For "a/.." the
    // segments are "a" (0 to 1) and ".." (2 to 4); start then becomes 5, past the size of 4, and
    // the loop ends. Only whole segments count, so "a..b" passes.
    for (size_t start = 0; start <= name.size();) {
        const size_t end = std::min(name.find('/', start), name.size());
        const std::string_view segment = std::string_view(name).substr(start, end - start);
        if (segment == "." || segment == "..") unsafe = true;
        start = end + 1;
    }
    for (char c : name) {
        // Without the cast, a platform with signed char would see every UTF-8 byte from 0x80 up as
        // negative, thus below 0x20, and refuse Arabic picture names.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\\' || byte < 0x20 || byte == 0x7F) unsafe = true;
    }
    if (!unsafe) return {};
    return "a picture name inside the picture folder (no \"..\", no leading \"/\", no control characters)";
}

// Shared by loaded entries and in-memory records. An empty correctName is left to CheckAnswer,
// which has its own line for it.
constexpr JsonField kLevelFields[] = {
    {.name = "spriteName", .type = JsonType::String, .required = true, .nonEmpty = true,
     .expected = "the name of the puzzle's picture", .rule = PictureName},
    {.name = "correctName", .type = JsonType::String, .required = true},
    {.name = "level", .type = JsonType::Integer, .required = true, .min = 0, .max = kMaxLevelNumber},
    {.name = "correctMessage", .type = JsonType::String},
    {.name = "wrongMessage", .type = JsonType::String},
};

// "levels.json: entry 3" and, once the answer is known to be text, ` ("قطة")`.
std::string EntryLabel(std::string_view label, size_t index, const std::string* answer) {
    std::string where = std::string(label) + ": entry " + std::to_string(index);
    if (answer) where += " (" + engine::QuoteText(*answer) + ")";
    return where;
}

// correctName is not listed because CheckAnswer decodes it and reports bad UTF-8 itself.
constexpr std::pair<std::string_view, std::string Level::*> kTexts[] = {
    {"spriteName", &Level::spriteName},
    {"correctMessage", &Level::correctMessage},
    {"wrongMessage", &Level::wrongMessage}};

const char* kEmptyRule = "the catalogue is empty; at least one level is needed";

// Checks entries one by one; the notes on letters outside the Arabic ones reach the log only when the catalogue is
// taken, as it is taken whole or not at all.
class CatalogueChecker {
public:
    // The label is copied, but error stays the caller's pointer and must outlive the checker; it
    // may be null.
    CatalogueChecker(std::string_view label, std::string* error) : label_(label), error_(error) {}

    // The rules on the values of a record read from a checked entry. False, with the line in *error, when one is
    // broken.
    bool CheckValues(const Level& level, size_t index) {
        std::string rule;
        for (const auto& [field, text] : kTexts) {
            if (std::string problem; !engine::utf8::Validate(level.*text, &problem)) {
                rule = std::string(field) + " is not valid UTF-8: " + problem;
                break;
            }
        }
        // Notes wait here until the entry has passed, since CheckAnswer may add some before it
        // meets a letter that refuses the answer.
        std::vector<std::string> letters;
        if (rule.empty()) rule = CheckAnswer(level.correctName, &letters);
        const std::string where = EntryLabel(label_, index, &level.correctName);
        if (!rule.empty()) return Fail(where + ": " + rule);
        for (std::string& note : letters) notes_.push_back(where + ": " + note);
        return true;
    }

    // The same for a record made elsewhere (authored in a scene): its fields go through the entry's table too, so
    // both say a broken rule in the same words.
    bool CheckRecord(const Level& level, size_t index) {
        if (std::string rule = engine::CheckJsonFields(json(engine::ToJson(level)), kLevelFields); !rule.empty())
            return Fail(EntryLabel(label_, index, &level.correctName) + ": " + rule);
        return CheckValues(level, index);
    }

    // Returns false so that a check can end with `return Fail(...)`; with a null error the line is
    // dropped.
    bool Fail(std::string line) {
        if (error_) *error_ = std::move(line);
        return false;
    }

    // One line however many letters there are: a large catalogue must not flood the log.
    void Publish(engine::Log* log) const {
        if (!log || notes_.empty()) return;
        // Three notes give the first one followed by "(and 2 more like it)".
        std::string line = notes_.front();
        if (notes_.size() > 1)
            line += " (and " + std::to_string(notes_.size() - 1) + " more like it)";
        log->Info(line);
    }

private:
    std::string label_;
    std::string* error_;
    std::vector<std::string> notes_;
};

}  // namespace

// Stops at the first broken rule. Notes pushed for earlier letters stay in *notes even then, so a
// caller must discard them when the result is not empty.
std::string CheckAnswer(std::string_view correctName, std::vector<std::string>* notes) {
    std::string problem;
    const std::optional<std::u16string> letters = engine::Utf8ToUtf16(correctName, &problem);
    if (!letters) return "correctName is not valid UTF-8: " + problem;
    if (letters->empty()) return "correctName is empty; an answer needs at least 1 letter";
    // Counts UTF-16 units, so a character beyond U+FFFF takes two of the ten.
    if (letters->size() > kMaxAnswerLetters)
        return "correctName has " + std::to_string(letters->size()) + " letters; at most " +
               std::to_string(kMaxAnswerLetters) + " fit the answer row";
    for (size_t i = 0; i < letters->size(); ++i) {
        const char16_t unit = (*letters)[i];
        if (unit >= kFirstArabicLetter && unit <= kLastArabicLetter && unit != kTatweel) continue;
        // Letters are numbered from 1 in messages, unlike entries, which start at 0.
        const std::string which = "correctName letter " + std::to_string(i + 1) + " is " + engine::CodePointName(unit);
        // U+1F600, for one, decodes to D83D DE00 and is refused at its first half.
        if (unit >= 0xD800 && unit <= 0xDFFF)
            return which + ", half of a character beyond U+FFFF; a key holds one UTF-16 code unit";
        // Arabic vowel signs start at U+064B, just past the accepted range, so they arrive here. A
        // shown character leaves the switch and only earns a note.
        switch (engine::ClassifyLoneCharacter(unit)) {
            case engine::LoneCharacter::Mark: return which + ", a mark that a key cannot show without its letter";
            case engine::LoneCharacter::Blank: return which + ", a space or control character that a key cannot show";
            case engine::LoneCharacter::Shown: break;
        }
        if (notes)
            notes->push_back(which + " " + engine::QuoteText(engine::utf8::Encode(unit)) +
                             ", not one of the Arabic letters (U+0621\u2013U+064A other than the tatweel); it is a "
                             "key like the others");
    }
    return {};
}

// *error is written only on refusal; a caller must test the result, not the text.
std::optional<Catalogue> LoadCatalogueJson(const json& value, std::string_view label, std::string* error,
                                           engine::Log* log) {
    CatalogueChecker checker(label, error);
    auto refuse = [&](std::string line) -> std::optional<Catalogue> {
        checker.Fail(std::move(line));
        return std::nullopt;
    };
    if (!value.is_array())
        return refuse(std::string(label) + ": the catalogue must be an array of level records, not " +
                      std::string(engine::JsonKind(value)));
    if (value.empty()) return refuse(std::string(label) + ": " + kEmptyRule);
    Catalogue levels;
    levels.reserve(value.size());
    for (size_t i = 0; i < value.size(); ++i) {
        const json& entry = value[i];
        if (!entry.is_object())
            return refuse(EntryLabel(label, i, nullptr) + ": must be a level record (an object), not " +
                          std::string(engine::JsonKind(entry)));
        const auto answer = entry.find("correctName");
        // Points into the entry and stays null when the answer is missing or not text; the label
        // then gives the index alone.
        const std::string* named = answer != entry.end() && answer->is_string() ? &answer->get_ref<const std::string&>()
                                                                                : nullptr;
        // The shape first, so a misspelt or missing key is named as such rather than as a default value.
        if (std::string rule = engine::CheckJsonFields(entry, kLevelFields); !rule.empty())
            return refuse(EntryLabel(label, i, named) + ": " + rule);
        Level level;
        std::string rule;
        if (!engine::FromJson(entry, level, &rule)) return refuse(EntryLabel(label, i, named) + ": " + rule);
        // CheckValues has already written the error line, so this returns directly instead of
        // going through refuse.
        if (!checker.CheckValues(level, i)) return std::nullopt;
        levels.push_back(std::move(level));
    }
    // Every refusal returned earlier, so a refused catalogue logs no notes.
    checker.Publish(log);
    return levels;
}

bool CheckCatalogue(const Catalogue& levels, std::string_view label, std::string* error, engine::Log* log) {
    CatalogueChecker checker(label, error);
    if (levels.empty()) return checker.Fail(std::string(label) + ": " + kEmptyRule);
    for (size_t i = 0; i < levels.size(); ++i)
        if (!checker.CheckRecord(levels[i], i)) return false;
    checker.Publish(log);
    return true;
}

std::optional<Catalogue> LoadCatalogueText(std::string_view text, std::string_view label, std::string* error,
                                           engine::Log* log) {
    std::string problem;
    // The parser gets a nesting limit as well as the text; its message lacks the source, which is
    // added below.
    const std::optional<json> value = engine::ParseJson(text, engine::kDefaultJsonDepth, &problem);
    if (!value) {
        if (error) *error = std::string(label) + ": " + problem;
        return std::nullopt;
    }
    return LoadCatalogueJson(*value, label, error, log);
}

std::optional<Catalogue> LoadCatalogueFile(const std::filesystem::path& file, std::string_view label,
                                           std::string* error, engine::Log* log) {
    std::string problem;
    // The bound is 4 << 20, or 4,194,304 bytes.
    const std::optional<std::string> text = engine::ReadBoundedFile(file, kMaxCatalogueBytes, &problem);
    if (!text) {
        if (error) *error = std::string(label) + ": " + problem;
        return std::nullopt;
    }
    return LoadCatalogueText(*text, label, error, log);
}

}  // namespace game
