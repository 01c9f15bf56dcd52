/*
 * Pins down the contract of the catalogue loader through its four ways in: a file, JSON text, an
 * already parsed JSON array and records built in memory. The caller passes a source label and an
 * error string; a refusal gives no catalogue and an error that opens with that label, then in most
 * cases the entry's index and answer. The expected texts are spelled out here, so rewording a
 * message in the loader breaks these tests. One test reads the shipped level file instead and
 * holds it to stricter rules than the loader does. The tests share no changing state, so their
 * order does not matter.
 */
#include "game/puzzle/CatalogueLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/log/Log.h"
#include "tests/support/ShippedAssets.h"

namespace game {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

// Initialised with the other statics, before a test body runs, so ShippedAssets() cannot count on
// a fixture having prepared anything.
const std::filesystem::path kShipped = ::test::ShippedAssets() / "levels.json";

// Checks the shipped data rather than the loader. Several demands go further than loading does:
// the loader also takes one-letter answers, repeated entries, pictures in subfolders and levels
// that do not rise, all of which fail here.
TEST(ShippedCatalogue, LoadsAndEveryEntryIsARealPuzzle) {
    std::string error;
    const std::optional<Catalogue> levels = LoadCatalogueFile(kShipped, "assets/levels.json", &error);
    // Stops the test on a failed load, since the lines below dereference the optional; the
    // loader's message is printed as the reason.
    ASSERT_TRUE(levels) << error;
    ASSERT_GE(levels->size(), 40u);

    std::set<std::string> answers;
    std::set<std::string> sprites;
    // Starting at 1 makes a first entry with level 0 fail the rising check, although 0 is a level
    // the loader takes.
    int previousLevel = 1;
    for (size_t i = 0; i < levels->size(); ++i) {
        const Level& level = (*levels)[i];
        // Adds the entry's index and answer to the failures reported in this pass; without it, a
        // failed length check would not say which entry is meant.
        SCOPED_TRACE("entry " + std::to_string(i) + " " + level.correctName);
        // Lengths are counted in UTF-16 units, not in UTF-8 bytes: "قطة" is 3 letters but 6 bytes.
        const std::optional<std::u16string> letters = level.AnswerLetters();
        ASSERT_TRUE(letters);
        EXPECT_GE(letters->size(), 2u);
        EXPECT_LE(letters->size(), 10u);
        // insert().second is false when the value was already in the set, so the second use of an
        // answer is the one reported.
        EXPECT_TRUE(answers.insert(level.correctName).second) << "answer used twice";
        EXPECT_TRUE(sprites.insert(level.spriteName).second) << "picture used twice";
        EXPECT_FALSE(level.spriteName.empty());
        // A slash, a digit or a capital fails here, so "animals/cat" could not ship under this
        // rule although the loader accepts it.
        for (char c : level.spriteName) EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '_') << level.spriteName;
        // Authored messages, each naming the answer.
        EXPECT_THAT(level.correctMessage, HasSubstr(level.correctName));
        EXPECT_THAT(level.wrongMessage, HasSubstr(level.correctName));
        // The loader fills in a default when a message is absent and reports nothing. Comparing
        // with a fresh Level catches a shipped entry whose text was forgotten.
        EXPECT_NE(level.correctMessage, Level{}.correctMessage);
        EXPECT_NE(level.wrongMessage, Level{}.wrongMessage);
        // Numbers rise from 1 in file order.
        EXPECT_GE(level.level, previousLevel);
        // Equal neighbours pass and only a drop fails: 1, 1, 2 is fine, while 1, 2, 1 fails at the
        // third entry.
        previousLevel = level.level;
    }
    EXPECT_EQ(levels->front().level, 1);
    // With the order checked above, the last entry carries the highest level, so this asks for
    // more than ten level numbers in total range.
    EXPECT_GT(levels->back().level, 10);
}

// One refused input. The last field is the start of the expected error, not the whole of it, so a
// row may stop before details such as the parser's own words.
struct BadCatalogue {
    const char* what;
    std::string text;
    std::string line;
};

// A catalogue of one entry with a picture and these other fields.
std::string OneEntry(const std::string& fields) { return R"([{"spriteName":"cat",)" + fields + "}]"; }

// Runs a table with one broken input per row and compares the start of the message. To add a rule
// to the loader, add a row here with its exact wording.
TEST(CatalogueLoader, RefusesEachBrokenRuleWithItsOwnLine) {
    // One letter plus ten more makes 11, one past the limit of 10. In UTF-8 that is 22 bytes, so a
    // loader counting bytes would report another number and fail the row.
    std::string eleven = "ق";
    for (int i = 0; i < 10; ++i) eleven += "ط";
    // The middle of the message shared by the two bad picture paths. It ends in "not string ", and
    // the rows append the quoted value.
    const std::string sprite = R"("spriteName" must be a picture name inside the picture folder (no "..", no leading)"
                               R"( "/", no control characters), not string )";
    const BadCatalogue cases[] = {
        {"not JSON", "[{", "levels.json: invalid JSON at byte"},
        {"not an array", R"({"levels":[]})",
         "levels.json: the catalogue must be an array of level records, not object"},
        {"empty", "[]", "levels.json: the catalogue is empty; at least one level is needed"},
        {"entry not an object", R"([{"spriteName":"cat","correctName":"قطة","level":1}, "قطة"])",
         "levels.json: entry 1: must be a level record (an object), not string"},
        {"answer too long", OneEntry(R"("correctName":")" + eleven + R"(","level":1)"),
         "levels.json: entry 0 (\"" + eleven + "\"): correctName has 11 letters; at most 10 fit the answer row"},
        {"answer empty", OneEntry(R"("correctName":"","level":1)"),
         "levels.json: entry 0 (\"\"): correctName is empty; an answer needs at least 1 letter"},
        {"diacritic", OneEntry(R"("correctName":"قِطة","level":1)"),
         "levels.json: entry 0 (\"قِطة\"): correctName letter 2 is U+0650, a mark that a key cannot show without its "
         "letter"},
        {"space between words", OneEntry(R"("correctName":"قوس قزح","level":1)"),
         "levels.json: entry 0 (\"قوس قزح\"): correctName letter 4 is U+0020, a space or control character that a key "
         "cannot show"},
        {"zero-width joiner", OneEntry(R"("correctName":"قط\u200d","level":1)"),
         "levels.json: entry 0 (\"قط\u200d\"): correctName letter 3 is U+200D, a space or control character"},
        {"character beyond U+FFFF", OneEntry(R"("correctName":"قط😀","level":1)"),
         "levels.json: entry 0 (\"قط😀\"): correctName letter 3 is U+D83D, half of a character beyond U+FFFF; a key "
         "holds one UTF-16 code unit"},
        {"level too high", OneEntry(R"("correctName":"قطة","level":1000)"),
         "levels.json: entry 0 (\"قطة\"): \"level\" must be a whole number from 0 to 999, not integer 1000"},
        {"level negative", OneEntry(R"("correctName":"قطة","level":-1)"),
         "levels.json: entry 0 (\"قطة\"): \"level\" must be a whole number from 0 to 999, not integer -1"},
        {"level beyond 32 bits", OneEntry(R"("correctName":"قطة","level":99999999999)"),
         "levels.json: entry 0 (\"قطة\"): \"level\" must be a whole number from 0 to 999, not integer 99999999999"},
        {"level a fraction", OneEntry(R"("correctName":"قطة","level":1.5)"),
         "levels.json: entry 0 (\"قطة\"): \"level\" must be a whole number from 0 to 999, not number 1.5"},
        {"level of the wrong type", OneEntry(R"("correctName":"قطة","level":"1")"),
         "levels.json: entry 0 (\"قطة\"): \"level\" must be a whole number from 0 to 999, not string \"1\""},
        {"missing correctName", OneEntry(R"("level":1)"), "levels.json: entry 0: missing \"correctName\""},
        {"missing level", OneEntry(R"("correctName":"قطة")"), "levels.json: entry 0 (\"قطة\"): missing \"level\""},
        {"missing spriteName", R"([{"correctName":"قطة","level":1}])",
         "levels.json: entry 0 (\"قطة\"): missing \"spriteName\""},
        {"empty spriteName", R"([{"spriteName":"","correctName":"قطة","level":1}])",
         "levels.json: entry 0 (\"قطة\"): \"spriteName\" must be the name of the puzzle's picture, not string \"\""},
        {"answer of the wrong type", OneEntry(R"("correctName":5,"level":1)"),
         "levels.json: entry 0: \"correctName\" must be a string, not integer 5"},
        {"message of the wrong type", OneEntry(R"("correctName":"قطة","level":1,"wrongMessage":null)"),
         "levels.json: entry 0 (\"قطة\"): \"wrongMessage\" must be a string, not null"},
        {"misspelt key", OneEntry(R"("correctName":"قطة","level":1,"corectMessage":"أحسنت")"),
         "levels.json: entry 0 (\"قطة\"): unknown field \"corectMessage\" (fields: spriteName, correctName, level, "
         "correctMessage, wrongMessage)"},
        {"sprite name climbing out of Images/", R"([{"spriteName":"../../etc/passwd","correctName":"قطة","level":1}])",
         "levels.json: entry 0 (\"قطة\"): " + sprite + "\"../../etc/passwd\""},
        {"absolute sprite path", R"([{"spriteName":"/etc/passwd","correctName":"قطة","level":1}])",
         "levels.json: entry 0 (\"قطة\"): " + sprite + "\"/etc/passwd\""},
        {"nested too deep", "[" + std::string(200, '[') + std::string(200, ']') + "]",
         "levels.json: invalid JSON: nesting deeper than 64 levels"},
    };
    for (const BadCatalogue& c : cases) {
        SCOPED_TRACE(c.what);
        // Declared inside the loop, so a message left by the previous row cannot satisfy this one.
        std::string error;
        // EXPECT rather than ASSERT, so one failing row does not hide the results of the rows
        // after it.
        EXPECT_FALSE(LoadCatalogueText(c.text, "levels.json", &error));
        EXPECT_THAT(error, StartsWith(c.line));
        // A refusal must stay on one line, even where part of the text comes from the JSON parser
        // or from the input.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

// A letter a key can show is a key, whatever its script: the catalogue is taken and the letter told once.
TEST(CatalogueLoader, ALetterOutsideTheArabicOnesIsAKeyAndIsTold) {
    engine::Log log;
    // Capture has to be on before the load, because the lines are read back from the log
    // afterwards.
    log.StartCapture();
    std::string error;
    const auto levels = LoadCatalogueText(
        R"([{"spriteName":"cat","correctName":"قطة","level":1},{"spriteName":"taxi","correctName":"تكسيX","level":1},)"
        R"({"spriteName":"line","correctName":"خـط","level":2}])",
        "levels.json", &error, &log);
    ASSERT_TRUE(levels) << error;
    // The foreign letter is kept as written, neither dropped nor replaced.
    EXPECT_EQ((*levels)[1].correctName, "تكسيX");
    const std::vector<engine::LogLine> lines = log.TakeCaptured();
    // One line names the first such letter and counts the rest, so a large catalogue does not flood the log.
    ASSERT_EQ(lines.size(), 1u);
    // Info and not Error, because the catalogue was accepted.
    EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
    // The four Arabic letters of "تكسيX" come first, which makes X letter 5.
    EXPECT_THAT(lines[0].text, StartsWith("levels.json: entry 1 (\"تكسيX\"): correctName letter 5 is U+0058 \"X\", not "
                                          "one of the Arabic letters"));
    // The one counted here is the stretching mark U+0640, letter 2 of "خـط" in entry 2.
    EXPECT_THAT(lines[0].text, HasSubstr("(and 1 more like it)"));

    // A refused catalogue tells nothing of the letters of the entries before the broken one.
    EXPECT_FALSE(LoadCatalogueText(
        R"([{"spriteName":"taxi","correctName":"تكسيX","level":1},{"spriteName":"cat","correctName":"","level":1}])",
        "levels.json", &error, &log));
    // The first entry holds the same X as before, so a loader that logged while still reading
    // would fail here; the note must wait until the last entry has passed. This also relies on the
    // earlier TakeCaptured having emptied the capture.
    EXPECT_TRUE(log.TakeCaptured().empty());
}

// Records made in memory (levels authored in a scene) meet the same rules in the same words.
TEST(CatalogueLoader, RecordsInMemoryMeetTheSameRules) {
    // A valid record to copy. The two bad ones differ from it in one field, so the refusal can
    // come from that field alone.
    Level good;
    good.spriteName = "cat";
    good.correctName = "قطة";
    good.level = 1;
    Level noPicture = good;
    noPicture.spriteName.clear();
    Level tooHigh = good;
    tooHigh.level = 1000;
    std::string error;
    EXPECT_TRUE(CheckCatalogue({good}, "/Levels levels", &error)) << error;
    // The good record stands first, so the error has to name index 1, the position in the vector.
    EXPECT_FALSE(CheckCatalogue({good, noPicture}, "/Levels levels", &error));
    // Compared in full, unlike the table above, so text added at the end of this message fails
    // too.
    EXPECT_EQ(error, "/Levels levels: entry 1 (\"قطة\"): \"spriteName\" must be the name of the puzzle's picture, not "
                     "string \"\"");
    EXPECT_FALSE(CheckCatalogue({tooHigh}, "/Levels levels", &error));
    EXPECT_EQ(error, "/Levels levels: entry 0 (\"قطة\"): \"level\" must be a whole number from 0 to 999, not integer "
                     "1000");
}

// Two good entries before the bad one must not come back as a shorter catalogue; loading is all or
// nothing.
TEST(CatalogueLoader, TheFirstBadEntryRefusesTheWholeCatalogue) {
    std::string error;
    const auto levels = LoadCatalogueText(
        R"([{"spriteName":"cat","correctName":"قطة","level":1},{"spriteName":"lion","correctName":"أسد","level":1},)"
        R"({"spriteName":"elephant","correctName":"فيل","level":5000}])",
        "levels.json", &error);
    EXPECT_FALSE(levels);
    // The index counts from 0, so the third entry is entry 2.
    EXPECT_THAT(error, HasSubstr("entry 2 (\"فيل\")"));
}

TEST(CatalogueLoader, TakesTheEdgesOfEveryRange) {
    // Ten letters, the longest answer that is taken.
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += "ب";
    // U+0621 (hamza) and U+064A (yeh) are the ends of the letter range.
    const std::string text = R"([{"spriteName":"a","correctName":"ء","level":0},{"spriteName":"b","correctName":")" +
                             ten + R"(","level":999},{"spriteName":"c","correctName":"ي","level":5}])";
    std::string error;
    // Covers answers of 1 and 10 letters and levels 0 and 999 in one load. The levels run 0, 999,
    // 5, which also shows that the loader does not ask for rising numbers.
    const auto levels = LoadCatalogueText(text, "levels.json", &error);
    ASSERT_TRUE(levels) << error;
    EXPECT_EQ(levels->size(), 3u);
}

// The two messages may be left out, whereas a missing spriteName, correctName or level refuses the
// catalogue.
TEST(CatalogueLoader, MissingTextsKeepTheirDefaults) {
    std::string error;
    const auto levels = LoadCatalogueText(R"([{"spriteName":"cat","correctName":"قطة","level":0}])", "levels.json",
                                          &error);
    ASSERT_TRUE(levels) << error;
    // Guards the indexing below, which would be undefined on an empty catalogue.
    ASSERT_EQ(levels->size(), 1u);
    EXPECT_EQ((*levels)[0].correctMessage, "Correct Message");
    EXPECT_EQ((*levels)[0].wrongMessage, "Wrong Message");
    EXPECT_EQ((*levels)[0].level, 0);
}

TEST(CatalogueLoader, ABootArrayFollowsTheSameRulesAndKeepsItsOrder) {
    // Level 2 stands before level 1 on purpose: sorting by level would swap the two, and the
    // checks by index below would fail.
    const nlohmann::json given = nlohmann::json::parse(
        R"([{"spriteName":"lion","correctName":"أسد","level":2,"correctMessage":"أحسنت! إنه أسد","wrongMessage":"انتهى الوقت، الجواب: أسد"},
            {"spriteName":"cat","correctName":"قطة","level":1}])");
    std::string error;
    const auto levels = LoadCatalogueJson(given, "boot levels", &error);
    ASSERT_TRUE(levels) << error;
    ASSERT_EQ(levels->size(), 2u);
    EXPECT_EQ((*levels)[0].correctName, "أسد");
    EXPECT_EQ((*levels)[0].correctMessage, "أحسنت! إنه أسد");
    EXPECT_EQ((*levels)[1].spriteName, "cat");

    // Assigning a JSON value copies it deeply, so the edit below leaves the valid array as it was.
    nlohmann::json broken = given;
    // The space at the end counts as letter 3 and is refused, not trimmed away.
    broken[1]["correctName"] = "قط ";
    EXPECT_FALSE(LoadCatalogueJson(broken, "boot levels", &error));
    EXPECT_THAT(error, StartsWith("boot levels: entry 1 (\"قط \"): correctName letter 3 is U+0020"));
}

TEST(CatalogueLoader, AMissingFileIsNamed) {
    std::string error;
    // The path that is opened and the name that is reported are separate arguments; the message
    // carries the second.
    EXPECT_FALSE(LoadCatalogueFile("/nonexistent/levels.json", "assets/levels.json", &error));
    EXPECT_THAT(error, StartsWith("assets/levels.json: cannot be read ("));
    // The reason in brackets is the system's own wording for a missing file.
    EXPECT_THAT(error, HasSubstr("No such file"));
}

TEST(CatalogueLoader, AnAnswerThatIsNotUtf8IsRefusedNotMiscounted) {
    // The parser refuses such text already; an array built in memory can still carry it.
    nlohmann::json given = nlohmann::json::array(
        {{{"spriteName", "cat"}, {"correctName", std::string("\xD9\x82\xC0")}, {"level", 1}}});
    std::string error;
    // The bytes D9 82 encode ق, while C0 can never occur in valid UTF-8. Bytes are counted from 0,
    // so the fault is at byte 2.
    EXPECT_FALSE(LoadCatalogueJson(given, "boot levels", &error));
    EXPECT_THAT(error, HasSubstr("correctName is not valid UTF-8: invalid UTF-8 at byte 2 (0xC0)"));
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST(CatalogueLoader, TakesSubfoldersAndRepeatedEntries) {
    // Pictures may be sorted into folders, and two equal entries are two puzzles: the game keeps positions.
    std::string error;
    // A slash inside the name is fine; what the loader refuses is a leading slash or "..".
    auto catalogue = LoadCatalogueText(
        R"([{"spriteName":"animals/cat","correctName":"قطة","level":1},{"spriteName":"animals/cat","correctName":"قطة","level":1}])",
        "levels.json", &error);
    ASSERT_TRUE(catalogue) << error;
    // Rounds and saved records refer to an entry by its index, so merging equal entries would
    // shift the ones after them.
    EXPECT_EQ(catalogue->size(), 2u);
}

}  // namespace
}  // namespace game
