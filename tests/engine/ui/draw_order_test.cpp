// The draw order, walked once for drawing and for hit-testing: canvases by sort order, depth first with parents under
// their children and later siblings on top, inactive subtrees left out, canvas-group opacity multiplied down and
// groups that let the pointer through. What the recording renderer keeps is that walk, bottom-most first; the
// pointer lands on the top-most target of the same walk.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/Host.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

class DrawOrderTest : public ::testing::Test {
protected:
    DrawOrderTest() { engine.log().StartCapture(); }

    SceneObject& CanvasRoot(std::string name, int sortOrder) {
        SceneObject& root = engine.CreateObject(std::move(name));
        root.AddComponent<Canvas>().sortOrder = sortOrder;
        return root;
    }

    // A box at a pixel rectangle of the 1080x1920 reference, with an image.
    SceneObject& Box(std::string name, SceneObject& parent, Rect r = {0, 0, 100, 100}) {
        SceneObject& o = engine.CreateObject(std::move(name), &parent);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = Vec2{0, 0};
        rt.anchoredPosition = Vec2{r.x, r.y};
        rt.size = Vec2{r.width, r.height};
        o.AddComponent<Image>();
        return o;
    }

    // The paths the last frame drew, bottom-most first.
    std::vector<std::string> Drawn() {
        engine.RunFrame(1.0 / 60);
        std::vector<std::string> paths;
        for (const RecordedItem* item : backend.renderer().items()) paths.push_back(item->path());
        return paths;
    }

    Engine engine;
    HeadlessBackend backend;
    Host host{engine, backend.parts()};
};

TEST_F(DrawOrderTest, CanvasesBySortOrderThenDepthFirstWithLaterSiblingsOnTop) {
    SceneObject& late = CanvasRoot("Late", 0);
    SceneObject& overlay = CanvasRoot("Overlay", 5);
    SceneObject& early = CanvasRoot("Early", 0);  // the same order as Late, and after it in the scene: drawn after
    SceneObject& under = CanvasRoot("Under", -1);
    engine.CreateObject("Managers").AddComponent<Image>();  // not a canvas: not drawn
    SceneObject& panel = Box("Panel", late);
    Box("Icon", panel);
    Box("Caption", panel);
    Box("Sibling", late);
    Box("Front", overlay);
    Box("Back", under);
    Box("Middle", early);

    EXPECT_THAT(Drawn(), ElementsAre("/Under/Back", "/Late/Panel", "/Late/Panel/Icon", "/Late/Panel/Caption",
                                     "/Late/Sibling", "/Early/Middle", "/Overlay/Front"));
}

TEST_F(DrawOrderTest, InactiveObjectsAndDisabledWidgetsAreLeftOut) {
    SceneObject& canvas = CanvasRoot("Canvas", 0);
    SceneObject& shown = Box("Shown", canvas);
    SceneObject& hidden = Box("Hidden", canvas);
    Box("Inside", hidden);
    SceneObject& labelled = Box("Labelled", canvas);
    labelled.AddComponent<Text>().text = "مرحبا";
    labelled.GetComponent<Image>()->SetEnabled(false);
    hidden.SetActive(false);
    CanvasRoot("Off", 9).SetActive(false);
    Box("Gone", canvas);
    engine.Destroy(*canvas.FindChild("Gone"));

    EXPECT_THAT(Drawn(), ElementsAre("/Canvas/Shown", "/Canvas/Labelled"));
    const RecordedItem* label = backend.renderer().Find("/Canvas/Labelled", DrawItem::Kind::Text);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text, "مرحبا");
    EXPECT_EQ(backend.renderer().Find("/Canvas/Labelled", DrawItem::Kind::Image), nullptr);

    hidden.SetActive(true);
    shown.SetActive(false);
    EXPECT_THAT(Drawn(), ElementsAre("/Canvas/Hidden", "/Canvas/Hidden/Inside", "/Canvas/Labelled"));
}

TEST_F(DrawOrderTest, GroupOpacityMultipliesDownAndAPassThroughGroupLetsThePointerReachWhatIsBelow) {
    SceneObject& canvas = CanvasRoot("Canvas", 0);
    SceneObject& button = Box("Play", canvas, {0, 0, 500, 500});
    button.AddComponent<Button>();
    SceneObject& veil = Box("Veil", canvas, {0, 0, 1080, 1920});
    auto& veilGroup = veil.AddComponent<CanvasGroup>();
    veilGroup.SetAlpha(0.5f);
    SceneObject& card = Box("Card", veil, {100, 100, 200, 200});
    card.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    card.GetComponent<Image>()->color.a = 0.5f;
    SceneObject& ignored = Box("Ignored", card);
    auto& off = ignored.AddComponent<CanvasGroup>();
    off.SetAlpha(0);
    off.SetEnabled(false);  // a disabled group has no say

    engine.RunFrame(1.0 / 60);
    const RecordingRenderer& frame = backend.renderer();
    EXPECT_FLOAT_EQ(frame.Find("/Canvas/Veil", DrawItem::Kind::Image)->alpha(), 0.5f);
    EXPECT_FLOAT_EQ(frame.Find("/Canvas/Veil/Card", DrawItem::Kind::Image)->placement.opacity, 0.25f);
    EXPECT_FLOAT_EQ(frame.Find("/Canvas/Veil/Card", DrawItem::Kind::Image)->alpha(), 0.125f);  // its colour too
    EXPECT_FLOAT_EQ(frame.Find("/Canvas/Veil/Card/Ignored", DrawItem::Kind::Image)->alpha(), 0.25f);

    // The veil is on top of the button, so it takes the pointer; once its group lets the pointer through, the
    // whole subtree does, and the button below is hit.
    EXPECT_EQ(host.pointer().HitTest(Vec2{150, 150}), &ignored);  // the card's child, on top of it
    EXPECT_EQ(host.pointer().HitTest(Vec2{250, 250}), &card);
    EXPECT_EQ(host.pointer().HitTest(Vec2{400, 400}), &veil);
    veilGroup.blocksPointer = false;
    EXPECT_EQ(host.pointer().HitTest(Vec2{150, 150}), &button);
    EXPECT_EQ(host.pointer().HitTest(Vec2{700, 700}), nullptr);

    // The walk's nodes carry the same facts.
    DrawOrder order;
    order.Walk(engine, host.screen().layout());
    ASSERT_EQ(order.nodes().size(), 5u);  // the canvas and its four boxes
    EXPECT_FALSE(order.nodes()[3].blocksPointer);
    EXPECT_TRUE(order.nodes()[1].blocksPointer);
    EXPECT_EQ(order.widgets().size(), 4u);
}

TEST_F(DrawOrderTest, AButtonThatCannotBeClickedFadesWithWhatItHoldsByItsDisabledAlpha) {
    SceneObject& canvas = CanvasRoot("Canvas", 0);
    SceneObject& key = Box("Key", canvas);
    auto& button = key.AddComponent<Button>();
    button.disabledAlpha = 0.4f;
    Box("Label", key);
    SceneObject& plain = Box("Plain", canvas);
    plain.AddComponent<Button>().interactable = false;  // the default disabledAlpha keeps its look

    const auto alphas = [&] {
        engine.RunFrame(1.0 / 60);
        const RecordingRenderer& frame = backend.renderer();
        return std::vector<float>{frame.Find("/Canvas/Key", DrawItem::Kind::Image)->alpha(),
                                  frame.Find("/Canvas/Key/Label", DrawItem::Kind::Image)->alpha(),
                                  frame.Find("/Canvas/Plain", DrawItem::Kind::Image)->alpha()};
    };
    EXPECT_THAT(alphas(), ElementsAre(1.0f, 1.0f, 1.0f));
    button.interactable = false;
    EXPECT_THAT(alphas(), ElementsAre(0.4f, 0.4f, 1.0f));
    button.interactable = true;
    EXPECT_THAT(alphas(), ElementsAre(1.0f, 1.0f, 1.0f));
}

TEST_F(DrawOrderTest, ItemsCarryThePlacementTheLayoutGivesForTheScreen) {
    host.screen().Resize(Vec2{540, 960});  // half the reference
    SceneObject& canvas = CanvasRoot("Canvas", 0);
    SceneObject& bar = Box("Bar", canvas, {100, 200, 400, 40});
    auto& fill = *bar.GetComponent<Image>();
    fill.sprite = "ui/bar";
    fill.fillMethod = FillMethod::Horizontal;
    fill.SetFill(0.25f);
    SceneObject& label = Box("Label", canvas, {0, 0, 200, 100});
    label.scale = Vec3{2, 2, 1};
    label.rotation = Vec3{0, 0, 15};
    auto& text = label.AddComponent<Text>();
    text.fontSize = 40;
    text.font = "NotoNaskhArabic";

    engine.RunFrame(1.0 / 60);
    const RecordingRenderer& frame = backend.renderer();
    EXPECT_EQ(frame.screen(), (Vec2{540, 960}));
    const RecordedItem* image = frame.Find("/Canvas/Bar", DrawItem::Kind::Image);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->placement.rect, (Rect{50, 100, 200, 20}));
    EXPECT_EQ(image->sprite, "ui/bar");
    EXPECT_FLOAT_EQ(image->fill, 0.25f);
    const RecordedItem* run = frame.Find("/Canvas/Label", DrawItem::Kind::Text);
    ASSERT_NE(run, nullptr);
    // Scaled about its pivot (its top left corner), by 2 and then by the layout's half.
    EXPECT_EQ(run->placement.rect, (Rect{0, 0, 200, 100}));
    EXPECT_EQ(run->placement.scale, (Vec2{2, 2}));
    EXPECT_FLOAT_EQ(run->placement.rotation, 15);
    EXPECT_FLOAT_EQ(run->pixelSize, 40);  // 40 units, times 2, times the layout's 0.5
    EXPECT_EQ(run->font, "NotoNaskhArabic");
}

TEST_F(DrawOrderTest, AWidgetTurnedAboutTheVerticalAxisIsSeenNarrowerAndMirroredFromBehind) {
    SceneObject& canvas = CanvasRoot("Canvas", 0);
    SceneObject& holder = Box("Holder", canvas);
    holder.scale = Vec3{2, 2, 1};
    SceneObject& coin = Box("Coin", holder);
    const auto placed = [&](Vec3 turn) {
        coin.rotation = turn;
        engine.RunFrame(1.0 / 60);
        return backend.renderer().Find("/Canvas/Holder/Coin", DrawItem::Kind::Image)->placement;
    };
    const auto seen = [&](Vec3 turn) { return placed(turn).scale; };
    const DrawPlacement sixty = placed({0, 60, 0});
    EXPECT_NEAR(sixty.scale.x, 1, 1e-5);  // cos 60 of its parent's 2
    EXPECT_FLOAT_EQ(sixty.scale.y, 2);
    EXPECT_NEAR(sixty.rect.width, 100, 1e-3);  // narrower about its pivot, for drawing and hit-testing alike
    EXPECT_NEAR(sixty.rect.height, 200, 1e-3);
    EXPECT_NEAR(seen({0, 90, 0}).x, 0, 1e-5);
    EXPECT_NEAR(seen({0, 180, 0}).x, -2, 1e-5);  // its back
    EXPECT_NEAR(seen({0, 420, 0}).x, 1, 1e-4);   // past a whole turn
    EXPECT_NEAR(seen({60, 0, 0}).y, 1, 1e-5);
    EXPECT_EQ(seen({0, 0, 30}), (Vec2{2, 2}));  // a turn in the plane keeps its size
}

}  // namespace
}  // namespace engine
