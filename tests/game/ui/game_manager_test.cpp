/*
 * Checks how the game-wide flags for screen shape and play state are set and announced. The shape
 * travels from the display held by GameServices, through the live manager, into a flag kept per
 * engine, while play and stop calls write their flag and then raise an event. Because the flags
 * belong to the engine, they outlast the manager that wrote them. The fixture's helper installs
 * GameServices before it creates the manager, so the screen size is there to be read when the
 * manager starts.
 */
#include <optional>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "game/GameServices.h"
#include "game/ui/GameManager.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

using ::testing::HasSubstr;

// An engine with GameServices for a given screen; its flags start at their first values with the engine.
class GameManagerTest : public test::GameFixture {
protected:
    // With no screen given, GameServices is left out and the manager has to start without it. One
    // frame is run before returning, so the tests see the flags as the manager's start leaves
    // them.
    GameManager& StartManager(std::optional<ScreenSize> screen) {
        if (screen) {
            GameServicesSetup setup;
            setup.store = store_.get();
            setup.services = doubles_.bundle();
            setup.screen = *screen;
            GameServices::Install(engine_, setup);
        }
        GameManager& manager = engine_.CreateObject("Managers").AddComponent<GameManager>();
        engine_.RunFrame(1.0 / 60);
        return manager;
    }
    GameManager::Statics& Flags() { return GameManager::Static(engine_); }
};

// Height is divided by width: 2048 / 1536 is about 1.33 and counts as wide, while 1920 / 1080 is
// about 1.78 and does not.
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

TEST_F(GameManagerTest, WideScreenFollowsTheAppsScreenFromTheStart) {
    GameManager& manager = StartManager(ScreenSize{1536, 2048});
    EXPECT_TRUE(Flags().IsWideScreen);
    EXPECT_EQ(GameManager::Instance(engine_), &manager);
    // The display changes shape (a window resized, a device turned): the flag follows at once, between frames.
    GameServices::Of(engine_)->SetScreen({1080, 1920});
    EXPECT_FALSE(Flags().IsWideScreen);
    GameServices::Of(engine_)->display().Resize(engine::Vec2{1920, 1080});
    EXPECT_TRUE(Flags().IsWideScreen);
    // Once the manager is gone, resizes reach nobody.
    engine_.Destroy(manager.object());
    engine_.RunFrame(1.0 / 60);
    GameServices::Of(engine_)->SetScreen({1080, 1920});
    // The tall 1080x1920 would have turned the flag off, so the flag still being true shows that
    // the destroyed manager no longer listens.
    EXPECT_TRUE(Flags().IsWideScreen);
}

TEST_F(GameManagerTest, WithoutGameServicesWideScreenStaysFalseWithOneErrorLine) {
    // Set to true first, so that false afterwards proves it was written and is not just the
    // starting value.
    Flags().IsWideScreen = true;
    StartManager(std::nullopt);
    EXPECT_FALSE(Flags().IsWideScreen);
    const auto lines = engine_.log().TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0].text, HasSubstr("no GameServices"));
}

TEST_F(GameManagerTest, PlayAndStopSetTheFlagFirstAndRaiseEveryTime) {
    StartManager(ScreenSize{});
    std::vector<std::string> seen;
    // Each handler reads the flag from inside the event, so an event raised before the flag
    // changed would be recorded as "start, stopped".
    const engine::Subscription starts = Flags().OnGameStart.Add(
        [&] { seen.push_back(Flags().IsGameRunning ? "start, running" : "start, stopped"); });
    const engine::Subscription ends = Flags().OnGameEnd.Add(
        [&] { seen.push_back(Flags().IsGameRunning ? "end, running" : "end, stopped"); });

    GameManager::PlayGame(engine_);
    GameManager::Instance(engine_)->PlayButton();
    GameManager::Instance(engine_)->StopGameButton();
    GameManager::StopGame(engine_);
    EXPECT_THAT(seen, ::testing::ElementsAre("start, running", "start, running", "end, stopped", "end, stopped"));
}

TEST_F(GameManagerTest, TheInstanceIsTheLatestManagerAndGoesWithIt) {
    StartManager(ScreenSize{});
    engine::SceneObject& second = engine_.CreateObject("Second");
    GameManager& later = second.AddComponent<GameManager>();
    EXPECT_EQ(GameManager::Instance(engine_), &later);
    // The first manager still exists, yet the instance does not fall back to it.
    engine_.Destroy(second);
    engine_.RunFrame(1.0 / 60);
    EXPECT_EQ(GameManager::Instance(engine_), nullptr);
}

}  // namespace
}  // namespace game
