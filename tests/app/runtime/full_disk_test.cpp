// The disk fills up in the middle of play, as a player meets it: the round is won and its coins shown, and a short
// note says that the game could not be saved. A kill then loses only what never reached the disk: the last good record
// comes back whole. Once there is room again, the next save moment writes what was missed.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/backend/InputEvent.h"
#include "engine/store/PreferenceStore.h"
#include "game/ui/NoticeTexts.h"
#include "tests/support/FullDisk.h"
#include "tests/support/GameRuntime.h"
#include "tests/support/TempFolder.h"

namespace app {
namespace {

namespace fs = std::filesystem;
using engine::DrawItem;
using nlohmann::json;
using ::testing::AllOf;
using ::testing::Each;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

constexpr const char* kAnswer = "قط";
constexpr const char* kCoins = "/Canvas/Gameplay/HUD/Coins/CoinsText";
constexpr const char* kNote = "/Canvas/Notice/Toast/Text";

// Eight puzzles with the same answer; with `save`, six of them played (so no tutorial holds the countdown) and 100
// coins, written to the store before the scene loads.
json Boot(bool save) {
    json levels = json::array();
    for (int i = 0; i < 8; ++i)
        levels.push_back({{"spriteName", "p" + std::to_string(i)}, {"correctName", kAnswer}, {"level", i + 1}});
    json boot = {{"do", "boot"}, {"scene", 1}, {"levels", levels}};
    if (save) {
        json played = json::array();
        for (int i = 0; i < 6; ++i) played.push_back({{"levelIndex", i}, {"wonLevel", true}});
        boot["prefs"] = {{"SaveData", json{{"levelSaveDatas", played}, {"coins", 100}}.dump()}};
    }
    return boot;
}

class FullDiskTest : public ::testing::Test {
protected:
    // A run of the game on the data folder; the run before it, if any, ends as a kill ends it: nothing is saved.
    void Start(bool save = false) {
        Kill();
        RuntimeSettings settings = ::test::GameRuntime::Settings();
        settings.dataDir = data_.path();
        game_ = std::make_unique<::test::GameRuntime>(std::move(settings));
        ASSERT_EQ(Do(Boot(save))["ok"], true);
        Do({{"do", "frames"}, {"n", 2}});
    }
    void Kill() { game_.reset(); }
    json Do(const json& command) { return game_->Do(command); }
    json Record() { return Do({{"do", "record"}})["value"]; }

    // A round opened from the main view and won by typing its answer.
    void WinARound() {
        Do({{"do", "tap"}, {"target", "/Canvas/MainMenu/PlayButton"}});
        Do({{"do", "frames"}, {"n", 40}});
        engine::InputEvent typed = engine::InputEvent::Of(engine::InputEvent::Kind::Text);
        typed.text = kAnswer;
        game_->backend().input().Push(std::move(typed));
        Do({{"do", "frames"}, {"n", 2}});
        ASSERT_EQ(Do({{"do", "get"}, {"target", "/Canvas/Gameplay/WinPanel"}, {"field", "activeSelf"}})["value"], true);
    }
    // The text the last frame drew at the path; "" when it drew none there.
    std::string DrawnText(const char* path) {
        const engine::RecordedItem* item = game_->drawn().Find(path, DrawItem::Kind::Text);
        return item ? item->text : "";
    }
    // The error lines logged since the last look.
    std::vector<std::string> Errors() {
        std::vector<std::string> lines;
        const json reply = Do({{"do", "log"}});
        for (const json& line : reply["value"])
            if (line["level"] == "error") lines.push_back(line["text"]);
        return lines;
    }
    // The disk as full as it is now: the store's journal, the file a save appends to, cannot grow.
    std::unique_ptr<::test::FullDisk> FillTheDisk() {
        fs::path journal = game_->runtime().store().file();
        journal += "-wal";
        return std::make_unique<::test::FullDisk>(fs::file_size(journal));
    }

    engine::TempFolder data_ = ::test::NewTempFolder("kalimor-full-disk-");
    std::unique_ptr<::test::GameRuntime> game_;
};

TEST_F(FullDiskTest, AFailedSaveIsToldOnScreenKeepsTheLastGoodRecordAndIsDoneAtTheNextMoment) {
    const std::string saveFailed(game::notice::kSaveFailed);
    Start(/*save=*/true);
    Errors();
    {
        auto full = FillTheDisk();
        WinARound();
        // The win is shown as always, and the note says it is not safe yet.
        EXPECT_EQ(DrawnText(kCoins), "105");
        EXPECT_EQ(DrawnText(kNote), saveFailed);
        EXPECT_THAT(Errors(), AllOf(Not(IsEmpty()), Each(HasSubstr("changes kept in memory, not saved"))));
        Kill();  // while the disk is still full
    }
    Start();
    // The record from before the win, whole: no damage, nothing said.
    EXPECT_EQ(Record()["coins"], 100);
    EXPECT_EQ(Record()["levelSaveDatas"].size(), 6u);
    EXPECT_THAT(Errors(), IsEmpty());
    EXPECT_FALSE(game_->runtime().store().HasKey("SaveData.damaged"));
    EXPECT_EQ(DrawnText(kNote), "");

    {
        auto full = FillTheDisk();
        WinARound();
        EXPECT_EQ(DrawnText(kNote), saveFailed);
        // The note goes by itself after a few seconds; a save moment that fails again brings it back.
        Do({{"do", "frames"}, {"n", 300}});
        EXPECT_EQ(DrawnText(kNote), "");
        Do({{"do", "focus"}, {"value", false}});
        Do({{"do", "frames"}});
        EXPECT_EQ(DrawnText(kNote), saveFailed);
        EXPECT_THAT(Errors(), AllOf(Not(IsEmpty()), Each(HasSubstr("changes kept in memory, not saved"))));
    }
    // Room again: the next save moment writes the win, and says nothing.
    Do({{"do", "focus"}, {"value", true}});
    EXPECT_THAT(Errors(), IsEmpty());
    Start();
    EXPECT_EQ(Record()["coins"], 105);
    EXPECT_EQ(Record()["levelSaveDatas"].size(), 7u);
    EXPECT_THAT(Errors(), IsEmpty());
}

}  // namespace
}  // namespace app
