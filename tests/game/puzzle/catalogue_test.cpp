#include "game/puzzle/CatalogueLoader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/text/Utf8.h"

namespace game {
namespace {

using ::testing::HasSubstr;
using ::testing::StartsWith;

const std::string kShipped = std::string(KALIMOR_TEST_DATA) + "/../assets/levels.json";

TEST(ShippedCatalogue, LoadsAndEveryEntryIsARealPuzzle) {
    std::string error;
    const std::optional<Catalogue> levels = LoadCatalogueFile(kShipped, "assets/levels.json", &error);
    ASSERT_TRUE(levels) << error;
    ASSERT_GE(levels->size(), 40u);

    std::set<std::string> answers;
    std::set<std::string> sprites;
    int previousLevel = 1;
    for (size_t i = 0; i < levels->size(); ++i) {
        const Level& level = (*levels)[i];
        SCOPED_TRACE("entry " + std::to_string(i) + " " + level.correctName);
        const std::optional<std::u16string> letters = level.AnswerLetters();
        ASSERT_TRUE(letters);
        EXPECT_GE(letters->size(), 2u);
        EXPECT_LE(letters->size(), 10u);
        EXPECT_TRUE(answers.insert(level.correctName).second) << "answer used twice";
        EXPECT_TRUE(sprites.insert(level.spriteName).second) << "picture used twice";
        EXPECT_FALSE(level.spriteName.empty());
        for (char c : level.spriteName) EXPECT_TRUE((c >= 'a' && c <= 'z') || c == '_') << level.spriteName;
        // Authored messages, each naming the answer.
        EXPECT_THAT(level.correctMessage, HasSubstr(level.correctName));
        EXPECT_THAT(level.wrongMessage, HasSubstr(level.correctName));
        EXPECT_NE(level.correctMessage, Level{}.correctMessage);
        EXPECT_NE(level.wrongMessage, Level{}.wrongMessage);
        // Numbers rise from 1 in file order.
        EXPECT_GE(level.level, previousLevel);
        previousLevel = level.level;
    }
    EXPECT_EQ(levels->front().level, 1);
    EXPECT_GT(levels->back().level, 10);
}

struct BadCatalogue {
    const char* what;
    std::string text;
    std::string line;
};

TEST(CatalogueLoader, RefusesEachBrokenRuleWithItsOwnLine) {
    std::string eleven = "ق";
    for (int i = 0; i < 10; ++i) eleven += "ط";
    const BadCatalogue cases[] = {
        {"not JSON", "[{", "levels.json: invalid JSON at byte"},
        {"not an array", R"({"levels":[]})",
         "levels.json: the catalogue must be an array of level records, not object"},
        {"empty", "[]", "levels.json: the catalogue is empty; at least one level is needed"},
        {"entry not an object", R"([{"correctName":"قطة","level":1}, "قطة"])",
         "levels.json: entry 1: must be a level record (an object), not string"},
        {"answer too long", R"([{"correctName":")" + eleven + R"(","level":1}])",
         "levels.json: entry 0 (\"" + eleven + "\"): correctName has 11 letters; at most 10 fit the answer row"},
        {"answer empty", R"([{"correctName":"","level":1}])",
         "levels.json: entry 0 (\"\"): correctName is empty; an answer needs at least 1 letter"},
        {"latin letter", R"([{"correctName":"قطA","level":1}])",
         "levels.json: entry 0 (\"قطA\"): correctName letter 3 is U+0041, not an Arabic letter (U+0621–U+064A)"},
        {"diacritic", R"([{"correctName":"قِطة","level":1}])",
         "levels.json: entry 0 (\"قِطة\"): correctName letter 2 is U+0650, not an Arabic letter (U+0621–U+064A)"},
        {"space between words", R"([{"correctName":"قوس قزح","level":1}])",
         "levels.json: entry 0 (\"قوس قزح\"): correctName letter 4 is U+0020, not an Arabic letter (U+0621–U+064A)"},
        {"tatweel", R"([{"correctName":"قطـة","level":1}])",
         "levels.json: entry 0 (\"قطـة\"): correctName letter 3 is U+0640, the tatweel, which stretches a joint and is not "
         "a letter"},
        {"level too high", R"([{"correctName":"قطة","level":1000}])",
         "levels.json: entry 0 (\"قطة\"): level is 1000; level numbers run from 0 to 999"},
        {"level negative", R"([{"correctName":"قطة","level":-1}])",
         "levels.json: entry 0 (\"قطة\"): level is -1; level numbers run from 0 to 999"},
        {"level beyond 32 bits", R"([{"correctName":"قطة","level":99999999999}])",
         "levels.json: entry 0 (\"قطة\"): level is 99999999999; level numbers run from 0 to 999"},
        {"level a fraction", R"([{"correctName":"قطة","level":1.5}])",
         "levels.json: entry 0 (\"قطة\"): level: expected integer, got 1.5"},
        {"missing correctName", R"([{"level":1}])", "levels.json: entry 0: correctName is missing"},
        {"missing level", R"([{"correctName":"قطة"}])", "levels.json: entry 0 (\"قطة\"): level is missing"},
        {"answer of the wrong type", R"([{"correctName":5,"level":1}])",
         "levels.json: entry 0: correctName: expected string, got number"},
        {"level of the wrong type", R"([{"correctName":"قطة","level":"1"}])",
         "levels.json: entry 0 (\"قطة\"): level: expected integer, got string"},
        {"message of the wrong type", R"([{"correctName":"قطة","level":1,"wrongMessage":null}])",
         "levels.json: entry 0 (\"قطة\"): wrongMessage: expected string, got null"},
        {"misspelt key", R"([{"correctName":"قطة","level":1,"corectMessage":"أحسنت"}])",
         "levels.json: entry 0 (\"قطة\"): unknown field \"corectMessage\"; a level has spriteName, correctName, level, "
         "correctMessage and wrongMessage"},
        {"sprite name climbing out of Images/", R"([{"spriteName":"../../etc/passwd","correctName":"قطة","level":1}])",
         "levels.json: entry 0 (\"قطة\"): spriteName \"../../etc/passwd\" must stay inside the picture folder (no "
         "\"..\", no leading \"/\", no control characters)"},
        {"absolute sprite path", R"([{"spriteName":"/etc/passwd","correctName":"قطة","level":1}])",
         "levels.json: entry 0 (\"قطة\"): spriteName \"/etc/passwd\" must stay inside the picture folder (no "
         "\"..\", no leading \"/\", no control characters)"},
        {"nested too deep", "[" + std::string(200, '[') + std::string(200, ']') + "]",
         "levels.json: invalid JSON: nesting deeper than 64 levels"},
    };
    for (const BadCatalogue& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(LoadCatalogueText(c.text, "levels.json", &error));
        EXPECT_THAT(error, StartsWith(c.line));
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(CatalogueLoader, TheFirstBadEntryRefusesTheWholeCatalogue) {
    std::string error;
    const auto levels = LoadCatalogueText(
        R"([{"correctName":"قطة","level":1},{"correctName":"أسد","level":1},{"correctName":"فيل","level":5000}])",
        "levels.json", &error);
    EXPECT_FALSE(levels);
    EXPECT_THAT(error, HasSubstr("entry 2 (\"فيل\")"));
}

TEST(CatalogueLoader, TakesTheEdgesOfEveryRange) {
    std::string ten;
    for (int i = 0; i < 10; ++i) ten += "ب";
    // U+0621 (hamza) and U+064A (yeh) are the ends of the letter range.
    const std::string text = R"([{"correctName":"ء","level":0},{"correctName":")" + ten +
                             R"(","level":999},{"correctName":"ي","level":5}])";
    std::string error;
    const auto levels = LoadCatalogueText(text, "levels.json", &error);
    ASSERT_TRUE(levels) << error;
    EXPECT_EQ(levels->size(), 3u);
}

TEST(CatalogueLoader, MissingTextsKeepTheirDefaults) {
    std::string error;
    const auto levels = LoadCatalogueText(R"([{"correctName":"قطة","level":0}])", "levels.json", &error);
    ASSERT_TRUE(levels) << error;
    ASSERT_EQ(levels->size(), 1u);
    EXPECT_EQ((*levels)[0].spriteName, "");
    EXPECT_EQ((*levels)[0].correctMessage, "Correct Message");
    EXPECT_EQ((*levels)[0].wrongMessage, "Wrong Message");
    EXPECT_EQ((*levels)[0].level, 0);
}

TEST(CatalogueLoader, ABootArrayFollowsTheSameRulesAndKeepsItsOrder) {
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

    nlohmann::json broken = given;
    broken[1]["correctName"] = "cat";
    EXPECT_FALSE(LoadCatalogueJson(broken, "boot levels", &error));
    EXPECT_THAT(error, StartsWith("boot levels: entry 1 (\"cat\"): correctName letter 1 is U+0063"));
}

TEST(CatalogueLoader, AMissingFileIsNamed) {
    std::string error;
    EXPECT_FALSE(LoadCatalogueFile("/nonexistent/levels.json", "assets/levels.json", &error));
    EXPECT_THAT(error, StartsWith("assets/levels.json: cannot be read: "));
    EXPECT_THAT(error, HasSubstr("No such file"));
}

TEST(CatalogueLoader, AnAnswerThatIsNotUtf8IsRefusedNotMiscounted) {
    // The parser refuses such text already; an array built in memory can still carry it.
    nlohmann::json given = nlohmann::json::array({{{"correctName", std::string("\xD9\x82\xC0")}, {"level", 1}}});
    std::string error;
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
    auto catalogue = LoadCatalogueText(
        R"([{"spriteName":"animals/cat","correctName":"قطة","level":1},{"spriteName":"animals/cat","correctName":"قطة","level":1}])",
        "levels.json", &error);
    ASSERT_TRUE(catalogue) << error;
    EXPECT_EQ(catalogue->size(), 2u);
}

}  // namespace
}  // namespace game
