// A pointer kept on a point of another object's rectangle: wherever the target's branch of the tree puts it (anchors,
// a scaled parent), through a display resize, and hidden while there is nothing shown to point at.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/GameServices.h"
#include "game/ui/PointAtTarget.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/TempFolder.h"

namespace game {
namespace {

class PointAtTargetTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        store_ = engine::PreferenceStore::Open(folder_.path() / "prefs.sqlite", &error);
        ASSERT_NE(store_, nullptr) << error;
        GameServicesSetup setup;
        setup.store = store_.get();
        setup.services = doubles_.bundle();
        GameServices::Install(engine_, setup);

        // The target sits in a half-scale board; the pointer in another branch, anchored to a corner of its own layer.
        engine_.BeginBatch();
        engine::SceneObject& board = engine_.CreateObject("Board");
        Place(board, {0, 0}, {1, 1}, {0, 0}, {0, 0});
        board.scale = {0.5f, 0.5f, 1};
        key_ = &engine_.CreateObject("Key", &board);
        Place(*key_, {0, 0}, {0, 0}, {300, 400}, {200, 100});
        engine::SceneObject& layer = engine_.CreateObject("Layer");
        Place(layer, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, -50}, {600, 600});
        engine::SceneObject& hand = engine_.CreateObject("Hand", &layer);
        Place(hand, {1, 1}, {1, 1}, {0, 0}, {64, 64});
        group_ = &hand.AddComponent<engine::CanvasGroup>();
        pointer_ = &hand.AddComponent<PointAtTarget>();
        pointer_->target = key_->handle();
        pointer_->pointOnTarget = {1, 0.5f};  // the key's right edge, half way down
        engine_.EndBatch();
    }

    static void Place(engine::SceneObject& object, engine::Vec2 anchorMin, engine::Vec2 anchorMax,
                      engine::Vec2 position, engine::Vec2 size) {
        auto& place = object.AddComponent<engine::RectTransform>();
        place.anchorMin = anchorMin;
        place.anchorMax = anchorMax;
        place.anchoredPosition = position;
        place.size = size;
    }

    // Where the pointer's pivot (its centre) is drawn, against the point of the key it should be on, in pixels.
    void ExpectOnTheKey(const char* display) {
        const engine::Layout& layout = GameServices::Of(engine_)->display().layout();
        const engine::Rect key = layout.ScreenRect(*key_);
        const engine::Rect hand = layout.ScreenRect(pointer_->object());
        EXPECT_NEAR(hand.x + hand.width / 2, key.right(), 0.01) << display;
        EXPECT_NEAR(hand.y + hand.height / 2, key.y + key.height / 2, 0.01) << display;
        EXPECT_EQ(group_->alpha(), 1) << display;
    }

    engine::TempFolder folder_ = test::NewTempFolder("kalimor-point-");
    std::unique_ptr<engine::PreferenceStore> store_;
    const ::test::ScriptedServices doubles_;
    engine::Engine engine_;
    engine::SceneObject* key_ = nullptr;
    engine::CanvasGroup* group_ = nullptr;
    PointAtTarget* pointer_ = nullptr;
};

TEST_F(PointAtTargetTest, StaysOnItsPointOfTheTargetThroughResizesAndMoves) {
    engine_.RunFrame(1.0 / 60);
    ExpectOnTheKey("1080x1920");

    GameServices::Of(engine_)->display().Resize(engine::Vec2{1920, 1080});
    engine_.RunFrame(1.0 / 60);
    ExpectOnTheKey("1920x1080");

    key_->GetComponent<engine::RectTransform>()->anchoredPosition = engine::Vec2{20, 900};
    engine_.RunFrame(1.0 / 60);
    ExpectOnTheKey("the key moved");
}

TEST_F(PointAtTargetTest, IsHiddenWhileThereIsNothingShownToPointAt) {
    engine_.RunFrame(1.0 / 60);
    ASSERT_TRUE(pointer_->pointing());

    key_->parent()->SetActive(false);  // the target's branch hidden
    engine_.RunFrame(1.0 / 60);
    EXPECT_FALSE(pointer_->pointing());
    EXPECT_EQ(group_->alpha(), 0);

    key_->parent()->SetActive(true);
    engine_.RunFrame(1.0 / 60);
    ExpectOnTheKey("shown again");

    pointer_->target = {};
    engine_.RunFrame(1.0 / 60);
    EXPECT_FALSE(pointer_->pointing());
    EXPECT_EQ(group_->alpha(), 0);
}

}  // namespace
}  // namespace game
