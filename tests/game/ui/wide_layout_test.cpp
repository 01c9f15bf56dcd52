// The board's second placement on a landscape display: taken while the canvas is wide enough, the authored one given
// back when the display turns narrow again, followed through resizes and each time the object is shown.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/GameServices.h"
#include "game/ui/WideLayout.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

class WideLayoutTest : public ::testing::Test {
protected:
    void Install(ScreenSize screen) {
        std::string error;
        store_ = engine::PreferenceStore::Open(folder_.path() / "prefs.sqlite", &error);
        ASSERT_NE(store_, nullptr) << error;
        GameServicesSetup setup;
        setup.store = store_.get();
        setup.services = doubles_.bundle();
        setup.screen = screen;
        GameServices::Install(engine_, setup);
    }
    // A picture placed at the top of the portrait column, and to the left on a landscape display.
    WideLayout& Picture() {
        // As a scene file builds it: every field set before the creation notifications.
        engine_.BeginBatch();
        engine::SceneObject& object = engine_.CreateObject("Picture");
        auto& place = object.AddComponent<engine::RectTransform>();
        place.anchorMin = place.anchorMax = engine::Vec2{0.5f, 0};
        place.anchoredPosition = engine::Vec2{0, 316};
        place.size = engine::Vec2{640, 640};
        auto& wide = object.AddComponent<WideLayout>();
        wide.anchorMin = wide.anchorMax = engine::Vec2{0.5f, 0.5f};
        wide.anchoredPosition = engine::Vec2{-580, 80};
        wide.size = engine::Vec2{920, 920};
        engine_.EndBatch();
        return wide;
    }
    engine::RectTransform& Place(WideLayout& wide) { return *wide.object().GetComponent<engine::RectTransform>(); }

    engine::TempFolder folder_ = test::NewTempFolder("kalimor-wide-");
    std::unique_ptr<engine::PreferenceStore> store_;
    const ::test::ScriptedServices doubles_;
    engine::Engine engine_;
};

TEST_F(WideLayoutTest, TakesTheWidePlacementOnALandscapeDisplayAndGivesTheAuthoredOneBack) {
    Install({1920, 1080});  // a canvas 3413 units wide
    WideLayout& wide = Picture();
    engine_.RunFrame(1.0 / 60);
    EXPECT_TRUE(wide.applied());
    EXPECT_EQ(Place(wide).anchorMin, (engine::Vec2{0.5f, 0.5f}));
    EXPECT_EQ(Place(wide).anchoredPosition, (engine::Vec2{-580, 80}));
    EXPECT_EQ(Place(wide).size, (engine::Vec2{920, 920}));

    const struct {
        engine::Vec2 pixels;
        bool wide;
    } cases[] = {
        {{1080, 1920}, false},  // the portrait reference
        {{1536, 2048}, false},  // a tablet in portrait: wide for the game screen's banner, but one column
        {{1300, 1024}, true},   // about 5:4, a canvas of 2438
        {{1250, 1024}, false},  // 2344
        {{2560, 1080}, true},
    };
    for (const auto& c : cases) {
        GameServices::Of(engine_)->display().Resize(c.pixels);
        EXPECT_EQ(wide.applied(), c.wide) << c.pixels.x << "x" << c.pixels.y;
        EXPECT_EQ(Place(wide).anchoredPosition, (c.wide ? engine::Vec2{-580, 80} : engine::Vec2{0, 316}));
        EXPECT_EQ(Place(wide).anchorMin, (c.wide ? engine::Vec2{0.5f, 0.5f} : engine::Vec2{0.5f, 0}));
        EXPECT_EQ(Place(wide).size, (c.wide ? engine::Vec2{920, 920} : engine::Vec2{640, 640}));
    }
}

TEST_F(WideLayoutTest, AnObjectHiddenThroughAResizeIsPlacedWhenShownAgain) {
    Install({1080, 1920});
    WideLayout& wide = Picture();
    engine_.RunFrame(1.0 / 60);
    EXPECT_FALSE(wide.applied());
    EXPECT_EQ(Place(wide).anchoredPosition, (engine::Vec2{0, 316}));

    wide.object().SetActive(false);
    GameServices::Of(engine_)->display().Resize(engine::Vec2{1920, 1080});
    Place(wide).anchoredPosition = engine::Vec2{7, 7};  // moved by hand meanwhile
    wide.object().SetActive(true);
    EXPECT_TRUE(wide.applied());
    EXPECT_EQ(Place(wide).anchoredPosition, (engine::Vec2{-580, 80}));
}

TEST_F(WideLayoutTest, WithoutGameServicesTheAuthoredPlacementStays) {
    WideLayout& wide = Picture();
    engine_.RunFrame(1.0 / 60);
    EXPECT_FALSE(wide.applied());
    EXPECT_EQ(Place(wide).anchoredPosition, (engine::Vec2{0, 316}));
}

}  // namespace
}  // namespace game
