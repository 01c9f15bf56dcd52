// Layout from the 1080x1920 portrait reference for other window sizes: anchors, pivots, sizes, and the scales of
// parents acting about their pivots.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Compares to a thousandth of a pixel, since scaling in floating point may round.
void ExpectRect(const Rect& got, Rect want) {
    EXPECT_NEAR(got.x, want.x, 1e-3);
    EXPECT_NEAR(got.y, want.y, 1e-3);
    EXPECT_NEAR(got.width, want.width, 1e-3);
    EXPECT_NEAR(got.height, want.height, 1e-3);
}

class LayoutTest : public ::testing::Test {
protected:
    RectTransform& Add(std::string name, SceneObject* parent, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position,
                       Vec2 size) {
        SceneObject& o = engine.CreateObject(std::move(name), parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = anchorMin;
        rt.anchorMax = anchorMax;
        rt.pivot = pivot;
        rt.anchoredPosition = position;
        rt.size = size;
        return rt;
    }

    Engine engine;
    // Initialised from the engine, so it must stay declared after it. It has no RectTransform, and
    // its children are laid out against the whole canvas.
    SceneObject& canvas = engine.CreateObject("Canvas");
};

TEST_F(LayoutTest, PlacesRectanglesByAnchorPivotAndSize) {
    // At the reference size one canvas unit is one pixel, so the rectangles below can be read as
    // either.
    const Layout reference(Vec2{1080, 1920});
    EXPECT_FLOAT_EQ(reference.scale(), 1);
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, position, size;
        Rect want;
    };
    // The size is added to the span between the anchors, and the pivot says which point of the
    // rectangle sits at the anchored position. The top strip spans 1080, less 40 is 1040, and its
    // middle at 540 puts the left edge at 20. The bottom right box ends at 1080 - 10 = 1070, so it
    // starts at 970; y grows downwards.
    const Case cases[] = {
        {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}, {490, 910, 100, 100}},   // centred
        {{1, 1}, {1, 1}, {1, 1}, {-10, -10}, {100, 50}, {970, 1860, 100, 50}},                  // bottom right corner
        {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {-40, 200}, {20, 0, 1040, 200}},                    // top strip with margins
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, 0, 1080, 1920}},                      // stretched over all
        {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {30, 0}, {200, 100}, {30, 910, 200, 100}},             // left edge
    };
    for (const Case& c : cases) {
        // The cases have no names, so a failure is identified by its expected top left corner,
        // which differs in each.
        SCOPED_TRACE(::testing::Message() << c.want.x << "," << c.want.y);
        RectTransform& rt = Add("R", &canvas, c.anchorMin, c.anchorMax, c.pivot, c.position, c.size);
        ExpectRect(reference.ScreenRect(rt.object()), c.want);
        // Half the window: half the pixels.
        ExpectRect(Layout(Vec2{540, 960}).ScreenRect(rt.object()),
                   Rect{c.want.x / 2, c.want.y / 2, c.want.width / 2, c.want.height / 2});
    }
}

TEST_F(LayoutTest, AWideWindowFitsTheReferenceAndStretchesTheRest) {
    const Layout wide(Vec2{1920, 1080});
    // The smaller of the two ratios wins, here height: 1080 / 1920 = 0.5625 against 1920 / 1080
    // for width. The canvas is then 1920 units high and about 3413 wide.
    EXPECT_FLOAT_EQ(wide.scale(), 1080.0f / 1920.0f);
    EXPECT_NEAR(wide.canvasSize().x, 1920 / wide.scale(), 1e-2);
    EXPECT_FLOAT_EQ(wide.canvasSize().y, 1920);
    RectTransform& full = Add("Full", &canvas, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    ExpectRect(wide.ScreenRect(full.object()), Rect{0, 0, 1920, 1080});
    // A reference-wide panel keeps its shape, centred.
    RectTransform& panel = Add("Panel", &canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {1080, 1920});
    // 1080 units times 0.5625 is 607.5 pixels, and half of that, 303.75, lies left of the middle
    // at 960.
    ExpectRect(wide.ScreenRect(panel.object()), Rect{960 - 303.75f, 0, 607.5f, 1080});
    // Degenerate windows do not divide by zero.
    EXPECT_GT(Layout(Vec2{0, -5}).scale(), 0);
}

TEST_F(LayoutTest, ParentsScaleAboutTheirPivotAndPositionsAddToTheAnchoredPosition) {
    RectTransform& parent = Add("Parent", &canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {200, 200});
    parent.object().scale = Vec3{2, 2, 1};
    RectTransform& child = Add("Child", &parent.object(), {0, 0}, {0, 0}, {0, 0}, {0, 0}, {50, 50});
    // Built once and used to the end, although a position changes and objects are added below:
    // ScreenRect has to go by their current state.
    const Layout layout(Vec2{1080, 1920});
    // Unscaled, the parent would start at 440, 860. Doubling it about its centre at 540, 960 moves
    // each edge from 100 to 200 pixels away.
    ExpectRect(layout.ScreenRect(parent.object()), Rect{340, 760, 400, 400});
    ExpectRect(layout.ScreenRect(child.object()), Rect{340, 760, 100, 100});

    child.object().position = Vec3{10, 5, 0};  // in the parent's units, so doubled on screen
    // The offset of 10, 5 becomes 20, 10 pixels, added to the earlier corner at 340, 760.
    ExpectRect(layout.ScreenRect(child.object()), Rect{360, 770, 100, 100});

    // An object without a RectTransform passes its parent's rectangle on.
    SceneObject& group = engine.CreateObject("Group", &parent.object());
    RectTransform& inner = Add("Inner", &group, {1, 1}, {1, 1}, {1, 1}, {0, 0}, {20, 20});
    ExpectRect(layout.ScreenRect(group), layout.ScreenRect(parent.object()));
    // Anchored through the group to the parent's bottom right corner at 740, 1160; 20 units
    // doubled is 40, so it starts at 700, 1120.
    ExpectRect(layout.ScreenRect(inner.object()), Rect{700, 1120, 40, 40});
}

}  // namespace
}  // namespace engine
