// A whole round of the shipped game scene played through the seam, as a front end plays it: the runtime boots on its
// headless backend, taps arrive through the scripted input, frames run on the manual clock, and everything checked
// is read back from the recording renderer's draw list (the HUD, the timer bar, the keys, the win panel). The same
// session shows the idle main view needing no frames, a running countdown needing them, and a resize moving the
// wide-screen flag and the layout.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/runtime/Runtime.h"
#include "engine/core/SceneObject.h"
#include "game/puzzle/LevelController.h"
#include "game/ui/GameManager.h"
#include "tests/support/GameRuntime.h"

namespace app {
namespace {

using engine::DrawItem;
using engine::InputEvent;
using engine::RecordedItem;
using nlohmann::json;

constexpr const char* kAnswer = "قط";
constexpr const char* kWinMessage = "أحسنت!";

// Eight puzzles with the same answer, six of them played (so no tutorial holds the countdown), and 400 coins.
BootRequest SixPlayed() {
    json levels = json::array();
    for (int i = 0; i < 8; ++i)
        levels.push_back({{"spriteName", "p" + std::to_string(i)}, {"correctName", kAnswer}, {"level", i + 1},
                          {"correctMessage", kWinMessage}, {"wrongMessage", "انتهى الوقت"}});
    json records = json::array();
    for (int i = 0; i < 6; ++i) records.push_back({{"levelIndex", i}, {"wonLevel", true}});
    const json save = {{"sound", true}, {"music", true}, {"levelSaveDatas", records}, {"coins", 400},
                       {"noAds", false}, {"doubleTime", false}, {"infiniteHints", false}};
    BootRequest request;
    std::string error;
    request.levels = game::LoadCatalogueJson(levels, "levels", &error);
    EXPECT_TRUE(request.levels) << error;
    request.prefs.push_back({"SaveData", save.dump()});
    return request;
}

class RoundThroughTheSeam : public ::testing::Test {
protected:
    void SetUp() override {
        game_.engine().log().StartCapture();
        game_.Boot(SixPlayed());
    }

    bool Wide() { return game::GameManager::Static(game_.engine()).IsWideScreen; }
    const engine::RecordingRenderer& drawn() { return game_.drawn(); }

    // What the last frame drew for an object, by kind; fails the test when it drew nothing there.
    const RecordedItem& Item(const std::string& path, DrawItem::Kind kind) {
        const RecordedItem* item = drawn().Find(path, kind);
        if (!item) {
            ADD_FAILURE() << "nothing drawn at " << path;
            static const RecordedItem kNothing;
            return kNothing;
        }
        return *item;
    }
    std::string TextAt(const std::string& path) { return Item(path, DrawItem::Kind::Text).text; }
    // Where in the draw order (bottom-most 0) the first item under `prefix` is; -1 when none is drawn.
    int FirstIndexUnder(const std::string& prefix) {
        for (size_t i = 0; i < drawn().size(); ++i)
            if (drawn().at(i).path().starts_with(prefix)) return static_cast<int>(i);
        return -1;
    }
    // The key whose drawn label shows `letter` and whose button is still usable.
    engine::SceneObject* KeyShowing(const std::string& letter, const std::vector<engine::SceneObject*>& used) {
        for (size_t i = 0; i < drawn().size(); ++i) {
            const RecordedItem& item = drawn().at(i);
            const std::string path = item.path();
            if (item.kind != DrawItem::Kind::Text || item.text != letter || !path.starts_with("/Canvas/Gameplay/Keyboard/"))
                continue;
            engine::SceneObject* button = item.object.Get()->parent();
            if (std::find(used.begin(), used.end(), button) == used.end()) return button;
        }
        return nullptr;
    }

    ::test::GameRuntime game_;
};

TEST_F(RoundThroughTheSeam, ARoundToAWinReadBackFromTheDrawList) {
    // The main view at rest: once its first frames have run, nothing moves, so a desktop would sleep.
    EXPECT_TRUE(game_.Settle(120)) << "the main view keeps asking for frames";
    EXPECT_FALSE(game_.engine().IsAnythingMoving());
    EXPECT_EQ(TextAt("/Canvas/MainMenu/Title"), "كلمور");

    engine::SceneObject* play = game_.Find("/Canvas/MainMenu/PlayButton");
    ASSERT_NE(play, nullptr);
    game_.Tap(*play);
    game_.Frames(40);  // the screens slide
    EXPECT_TRUE(game_.engine().IsAnythingMoving());  // the countdown runs
    EXPECT_EQ(TextAt("/Canvas/Gameplay/HUD/Coins/CoinsText"), "400");
    EXPECT_EQ(TextAt("/Canvas/Gameplay/HUD/Level/LevelText"), "7");  // six played, so this is the seventh
    EXPECT_EQ(FirstIndexUnder("/Canvas/MainMenu"), -1);              // slid away and switched off

    const float before = Item("/Canvas/Gameplay/TimerBar/Fill", DrawItem::Kind::Image).fill;
    game_.Frames(60);
    const float after = Item("/Canvas/Gameplay/TimerBar/Fill", DrawItem::Kind::Image).fill;
    EXPECT_LT(after, before);
    const float initial = game::LevelController::Instance(game_.engine())->initialTime;
    EXPECT_NEAR(before - after, 1.0f / initial, 1e-3f);  // one second of the countdown

    // The answer's letters, found on the drawn keys and tapped in order.
    std::vector<engine::SceneObject*> used;
    for (const std::string letter : {"ق", "ط"}) {
        engine::SceneObject* key = KeyShowing(letter, used);
        ASSERT_NE(key, nullptr) << "no key shows " << letter;
        used.push_back(key);
        game_.Tap(*key);
        game_.Frames(1);
    }
    game_.Frames(1);

    const std::string message = "/Canvas/Gameplay/WinPanel/Box/Message";
    const engine::SceneObject* label = game_.Find(message);
    ASSERT_NE(label, nullptr);
    const std::string stored = label->GetComponent<engine::Text>()->text;
    EXPECT_FALSE(stored.empty());
    EXPECT_EQ(TextAt(message), stored);  // drawn as stored on the label
    // The win panel is drawn over the board.
    EXPECT_GT(FirstIndexUnder("/Canvas/Gameplay/WinPanel"), FirstIndexUnder("/Canvas/Gameplay/Keyboard"));
    EXPECT_EQ(TextAt("/Canvas/Gameplay/HUD/Coins/CoinsText"), "405");
    EXPECT_EQ(TextAt("/Canvas/Gameplay/HUD/Level/LevelText"), "8");
}

TEST_F(RoundThroughTheSeam, AResizeMovesTheWideScreenFlagAndTheLayout) {
    game_.Frames(2);
    EXPECT_FALSE(Wide());
    EXPECT_EQ(Item("/Canvas/Backdrop", DrawItem::Kind::Image).placement.rect, (engine::Rect{0, 0, 1080, 1920}));

    game_.backend().input().Push(InputEvent::At(InputEvent::Kind::Resized, engine::Vec2{1920, 1080}));
    game_.runtime().host().PumpInput();
    EXPECT_TRUE(Wide());
    EXPECT_EQ(game_.runtime().screen(), (Runtime::Screen{1920, 1080}));
    EXPECT_EQ(game_.runtime().gameServices()->screen(), (game::ScreenSize{1920, 1080}));
    game_.Frames(1);
    EXPECT_EQ(drawn().screen(), (engine::Vec2{1920, 1080}));
    EXPECT_EQ(Item("/Canvas/Backdrop", DrawItem::Kind::Image).placement.rect, (engine::Rect{0, 0, 1920, 1080}));

    game_.backend().input().Push(InputEvent::At(InputEvent::Kind::Resized, engine::Vec2{640, 960}));
    game_.runtime().host().PumpInput();
    EXPECT_FALSE(Wide());  // exactly 1.5 is not wide
}

}  // namespace
}  // namespace app
