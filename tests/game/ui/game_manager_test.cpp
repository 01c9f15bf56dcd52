#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/store/PreferenceStore.h"
#include "game/GameServices.h"
#include "game/ui/GameManager.h"

namespace game {
namespace {

using ::testing::HasSubstr;

// An engine with GameServices for a given screen, and the static flags back at their first values.
class GameManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (std::filesystem::temp_directory_path() / "kalimor-gm-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        std::string error;
        store_ = engine::PreferenceStore::Open(dir_ / "prefs.sqlite", &error);
        ASSERT_NE(store_, nullptr) << error;
        GameManager::IsGameRunning = GameManager::IsGamePaused = GameManager::IsWideScreen = false;
        engine_.log().StartCapture();
    }
    void TearDown() override {
        for (engine::Subscription s : subscriptions_) {
            GameManager::OnGameStart.Remove(s);
            GameManager::OnGameEnd.Remove(s);
        }
        std::filesystem::remove_all(dir_);
    }

    GameManager& StartManager(std::optional<ScreenSize> screen) {
        if (screen) {
            GameServicesSetup setup;
            setup.store = store_.get();
            setup.screen = *screen;
            GameServices::Install(engine_, setup);
        }
        GameManager& manager = engine_.CreateObject("Managers").AddComponent<GameManager>();
        engine_.RunFrame(1.0 / 60);
        return manager;
    }

    std::filesystem::path dir_;
    std::unique_ptr<engine::PreferenceStore> store_;
    engine::Engine engine_;
    std::vector<engine::Subscription> subscriptions_;
};

TEST_F(GameManagerTest, WideScreenIsHeightOverWidthBelowOneAndAHalf) {
    const struct {
        ScreenSize screen;
        bool wide;
    } cases[] = {
        {{1080, 1920}, false},  // 16:9 phone in portrait
        {{1536, 2048}, true},   // 4:3 tablet
        {{640, 960}, false},    // exactly 1.5 is not wide
        {{1920, 1080}, true},   // landscape
        {{0, 1920}, false},     // no display at all is not wide, and no division by zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(GameManager::IsWide(c.screen), c.wide) << c.screen.width << "x" << c.screen.height;
}

TEST_F(GameManagerTest, StartingFixesTheFrameRateAndWideScreenFollowsTheAppsScreen) {
    GameManager& manager = StartManager(ScreenSize{1536, 2048});
    EXPECT_EQ(engine_.clock().targetFrameRate, GameManager::kTargetFrameRate);
    EXPECT_TRUE(GameManager::IsWideScreen);
    EXPECT_EQ(GameManager::Instance(), &manager);
    // The display changes shape (a window resized, a device turned): the flag follows at once, between frames.
    GameServices::Of(engine_)->SetScreen({1080, 1920});
    EXPECT_FALSE(GameManager::IsWideScreen);
    GameServices::Of(engine_)->display().Resize(engine::Vec2{1920, 1080});
    EXPECT_TRUE(GameManager::IsWideScreen);
    // Once the manager is gone, resizes reach nobody.
    engine_.Destroy(manager.object());
    engine_.RunFrame(1.0 / 60);
    GameServices::Of(engine_)->SetScreen({1080, 1920});
    EXPECT_TRUE(GameManager::IsWideScreen);
}

TEST_F(GameManagerTest, WithoutGameServicesWideScreenStaysFalseWithOneErrorLine) {
    GameManager::IsWideScreen = true;
    StartManager(std::nullopt);
    EXPECT_FALSE(GameManager::IsWideScreen);
    const auto lines = engine_.log().TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].text, HasSubstr("no GameServices"));
}

TEST_F(GameManagerTest, PlayAndStopSetTheFlagFirstAndRaiseEveryTime) {
    StartManager(ScreenSize{});
    std::vector<std::string> seen;
    subscriptions_.push_back(GameManager::OnGameStart.Add(
        [&] { seen.push_back(GameManager::IsGameRunning ? "start, running" : "start, stopped"); }));
    subscriptions_.push_back(GameManager::OnGameEnd.Add(
        [&] { seen.push_back(GameManager::IsGameRunning ? "end, running" : "end, stopped"); }));

    GameManager::PlayGame();
    GameManager::Instance()->PlayButton();
    GameManager::Instance()->StopGameButton();
    GameManager::StopGame();
    EXPECT_THAT(seen, ::testing::ElementsAre("start, running", "start, running", "end, stopped", "end, stopped"));
}

TEST_F(GameManagerTest, TogglePauseGameSetsTheFlagToItsArgument) {
    GameManager& manager = StartManager(ScreenSize{});
    manager.TogglePauseGame(true);
    manager.TogglePauseGame(true);
    EXPECT_TRUE(GameManager::IsGamePaused);
    manager.TogglePauseGame(false);
    EXPECT_FALSE(GameManager::IsGamePaused);
    EXPECT_FALSE(GameManager::IsGameRunning);  // independent of the running flag
}

TEST_F(GameManagerTest, TheInstanceIsTheLatestManagerAndGoesWithIt) {
    StartManager(ScreenSize{});
    engine::SceneObject& second = engine_.CreateObject("Second");
    GameManager& later = second.AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(), &later);
    engine_.Destroy(second);
    engine_.RunFrame(1.0 / 60);
    EXPECT_EQ(GameManager::Instance(), nullptr);
}

}  // namespace
}  // namespace game
