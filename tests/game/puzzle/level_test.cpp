/*
 * Checks the puzzle record and the component that publishes a list of such records. The record
 * tests work on plain Level values with an in-memory picture source. The manager tests need an
 * engine, because the list is settled while the component is being started. An installed catalogue
 * fills the list; without one, the levels set on the component stay, provided they pass the
 * catalogue rules.
 */
#include "game/puzzle/Level.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/json/RecordJson.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameServices.h"
#include "game/puzzle/LevelDataManager.h"
#include "tests/support/MemoryResources.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

TEST(Level, ANewLevelHasThePanelsPlaceholderTexts) {
    const Level level;
    EXPECT_EQ(level.spriteName, "");
    EXPECT_EQ(level.correctName, "");
    EXPECT_EQ(level.level, 0);
    EXPECT_EQ(level.correctMessage, "Correct Message");
    EXPECT_EQ(level.wrongMessage, "Wrong Message");
    EXPECT_EQ(engine::ToJsonText(level),
              R"({"spriteName":"","correctName":"","level":0,"correctMessage":"Correct Message","wrongMessage":"Wrong Message"})");
}

TEST(Level, SpriteIsAskedOfThePackagedPicturesOnEveryRead) {
    const ::test::MemoryResources pictures({"pictures/cat"});
    Level cat;
    cat.spriteName = "cat";
    EXPECT_EQ(cat.sprite(&pictures), "pictures/cat");
    EXPECT_EQ(cat.sprite(&pictures), "pictures/cat");
    // Two reads cost two lookups, so the Level keeps no result of its own and a changed spriteName
    // counts from the next read.
    EXPECT_EQ(pictures.asked, 2);

    Level unknown;
    unknown.spriteName = "unicorn";
    EXPECT_EQ(unknown.sprite(&pictures), "");
    EXPECT_EQ(Level{}.sprite(&pictures), "");
    EXPECT_EQ(cat.sprite(nullptr), "");
}

TEST(Level, AnswerLettersAreUtf16CodeUnits) {
    Level level;
    // The six Arabic letters take 12 bytes in UTF-8 but one UTF-16 unit each, hence the size of 6.
    level.correctName = "مستشفى";
    EXPECT_EQ(level.AnswerLetters(), std::u16string(u"مستشفى"));
    EXPECT_EQ(level.AnswerLetters()->size(), 6u);
    // 0xD9 opens a two-byte sequence and nothing follows it, so no letters come back and the error
    // names byte 0.
    level.correctName = "\xD9";
    std::string error;
    EXPECT_FALSE(level.AnswerLetters(&error));
    EXPECT_EQ(error, "truncated UTF-8 character at byte 0");
}

TEST(LevelDataManager, PublishesItselfWhenCreatedAndTakesTheInstalledCatalogue) {
    std::string error;
    const auto catalogue = LoadCatalogueText(
        R"([{"spriteName":"cat","correctName":"قطة","level":1},{"spriteName":"lion","correctName":"أسد","level":1}])",
        "levels.json", &error);
    ASSERT_TRUE(catalogue) << error;
    const engine::TempFolder dir = ::test::NewTempFolder("kalimor-level-");
    auto store = engine::PreferenceStore::Open(dir / "prefs.sqlite", &error);
    ASSERT_NE(store, nullptr) << error;
    const ::test::ScriptedServices doubles;
    {
        // The inner block ends the engine before the store, which it was given by reference, and
        // before the doubles.
        engine::Engine engine;
        EXPECT_EQ(LevelDataManager::Instance(engine), nullptr);
        GameServices::Install(engine, *store, doubles.bundle(), nullptr, catalogue);
        auto& manager = engine.CreateObject("Levels").AddComponent<LevelDataManager>();
        EXPECT_EQ(LevelDataManager::Instance(engine), &manager);
        EXPECT_EQ(manager.levels, *catalogue);
    }
}

TEST(LevelDataManager, KeepsTheSceneLevelsWhenNoCatalogueIsInstalled) {
    engine::Engine engine;
    // While the batch is open the component does not check its list yet, so the levels assigned
    // below are in place when EndBatch() lets it start.
    engine.BeginBatch();
    auto& manager = engine.CreateObject("Levels").AddComponent<LevelDataManager>();
    Level authored;
    authored.spriteName = "moon";
    authored.correctName = "قمر";
    manager.levels = {authored};
    engine.EndBatch();
    EXPECT_EQ(LevelDataManager::Instance(engine), &manager);
    ASSERT_EQ(manager.levels.size(), 1u);
    EXPECT_EQ(manager.levels[0].correctName, "قمر");
}

TEST(LevelDataManager, RefusesSceneLevelsThatBreakACatalogueRule) {
    engine::Engine engine;
    engine.log().StartCapture();
    engine.BeginBatch();
    auto& manager = engine.CreateObject("Levels").AddComponent<LevelDataManager>();
    Level good;
    good.spriteName = "moon";
    good.correctName = "قمر";
    Level tooLong = good;
    // Twelve letters against a limit of 10. Entry 0 is valid, yet the list ends up empty: one bad
    // entry costs the whole list, not just itself.
    tooLong.correctName = "مستشفياتنااا";
    manager.levels = {good, tooLong};
    engine.EndBatch();
    EXPECT_TRUE(manager.levels.empty());
    const auto lines = engine.log().captured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text,
              "/Levels levels: entry 1 (\"مستشفياتنااا\"): correctName has 12 letters; at most 10 fit the answer row");
}

}  // namespace
}  // namespace game
