// Clicks as the player makes them: taps aimed at objects and clicks at screen positions, delivered at the next
// frame's input point, dropped while input is disabled or the object is inactive, and refused by buttons that
// cannot be clicked.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/backend/Host.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClickReceiver.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;


class Listener : public Component, public ClickReceiver {
public:
    static constexpr std::string_view kTypeName = "Listener";
    std::vector<std::string>* journal = nullptr;
    void OnPointerClick(const PointerClick& click) override {
        journal->push_back(object().name() + (click.aimed ? " tapped" : " clicked"));
    }
};

class PointerDispatcherTest : public ::testing::Test {
protected:
    PointerDispatcherTest() {
        canvas.AddComponent<Canvas>();
        engine.log().StartCapture();
    }

    // A full-screen-relative rectangle by pixel position on the 1080x1920 reference.
    SceneObject& Box(std::string name, SceneObject* parent, Rect r) {
        SceneObject& o = engine.CreateObject(std::move(name), parent ? parent : &canvas);
        auto& rt = o.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = Vec2{0, 0};
        rt.anchoredPosition = Vec2{r.x, r.y};
        rt.size = Vec2{r.width, r.height};
        return o;
    }

    Button& ButtonOn(SceneObject& o) {
        auto& b = o.AddComponent<Button>();
        subscriptions.push_back(b.clicked.Add([this, name = o.name()] { journal.push_back(name + " pressed"); }));
        return b;
    }

    Listener& ListenerOn(SceneObject& o) {
        auto& l = o.AddComponent<Listener>();
        l.journal = &journal;
        return l;
    }

    void Frame() { engine.RunFrame(1.0 / 60); }

    Engine engine;
    HeadlessBackend backend;
    Host host{engine, backend.parts()};
    PointerDispatcher& pointer = host.pointer();
    SceneObject& canvas = engine.CreateObject("Canvas");
    std::vector<std::string> journal;
    std::vector<Subscription> subscriptions;
};

TEST_F(PointerDispatcherTest, TapsArriveAtTheNextFrameAndReachEveryReceiverOnTheObject) {
    SceneObject& play = Box("Play", nullptr, {0, 0, 100, 100});
    ButtonOn(play);
    ListenerOn(play);
    pointer.Tap(play.handle());
    EXPECT_THAT(journal, IsEmpty());
    Frame();
    EXPECT_THAT(journal, ElementsAre("Play pressed", "Play tapped"));
    Frame();
    EXPECT_EQ(journal.size(), 2u);
    EXPECT_EQ(pointer.clicksDelivered(), 1u);
}

TEST_F(PointerDispatcherTest, AButtonThatClosesItsPanelStillLetsTheOtherReceiversHearTheClick) {
    // A close button: its listener hides the panel it sits in before the receivers after it are reached.
    SceneObject& panel = Box("Panel", nullptr, {0, 0, 500, 500});
    SceneObject& close = Box("Close", &panel, {0, 0, 100, 100});
    ButtonOn(close);
    ListenerOn(close);
    subscriptions.push_back(close.GetComponent<Button>()->clicked.Add([&panel] { panel.SetActive(false); }));
    pointer.Tap(close.handle());
    Frame();
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_THAT(journal, ElementsAre("Close pressed", "Close tapped"));
}

TEST_F(PointerDispatcherTest, DropsClicksWhileDisabledOrOnInactiveOrGoneObjects) {
    SceneObject& panel = Box("Panel", nullptr, {0, 0, 500, 500});
    SceneObject& play = Box("Play", &panel, {0, 0, 100, 100});
    SceneObject& gone = Box("Gone", nullptr, {600, 600, 100, 100});
    ButtonOn(play);
    ButtonOn(gone);

    pointer.enabled = false;
    pointer.Tap(play.handle());
    pointer.ClickAt(Vec2{50, 50});
    Frame();
    pointer.enabled = true;
    Frame();  // dropped clicks do not come back
    EXPECT_THAT(journal, IsEmpty());

    panel.SetActive(false);  // the parent: the button is not active in the hierarchy
    pointer.Tap(play.handle());
    pointer.ClickAt(Vec2{50, 50});
    Frame();
    EXPECT_THAT(journal, IsEmpty());

    pointer.Tap(gone.handle());
    engine.Destroy(gone);
    Frame();
    EXPECT_THAT(journal, IsEmpty());
    EXPECT_EQ(pointer.clicksDropped(), 5u);
    EXPECT_EQ(pointer.clicksDelivered(), 0u);

    panel.SetActive(true);
    pointer.Tap(play.handle());
    Frame();
    EXPECT_THAT(journal, ElementsAre("Play pressed"));
}

TEST_F(PointerDispatcherTest, AClickedObjectDestroyedLaterTakesItsReceiversWithIt) {
    // The dispatcher holds the receivers only while it delivers: once the object goes, a handle to one answers gone
    // rather than reaching a component left without its object.
    SceneObject& panel = Box("Panel", nullptr, {0, 0, 500, 500});
    SceneObject& close = Box("Close", &panel, {0, 0, 100, 100});
    const Handle<Listener> listener = ListenerOn(close).handleAs<Listener>();
    pointer.Tap(close.handle());
    Frame();
    ASSERT_THAT(journal, ElementsAre("Close tapped"));
    engine.Destroy(panel);
    Frame();
    EXPECT_EQ(listener.Get(), nullptr);
}

TEST_F(PointerDispatcherTest, ButtonsThatCannotBeClickedIgnoreClicksButOtherReceiversStillHearThem) {
    SceneObject& group = Box("Group", nullptr, {0, 0, 500, 500});
    auto& canvasGroup = group.AddComponent<CanvasGroup>();
    SceneObject& play = Box("Play", &group, {0, 0, 100, 100});
    Button& button = ButtonOn(play);
    ListenerOn(play);

    canvasGroup.interactable = false;
    pointer.Tap(play.handle());
    Frame();
    button.Click();  // as a click would: nothing
    EXPECT_THAT(journal, ElementsAre("Play tapped"));
    EXPECT_FALSE(button.IsInteractable());

    canvasGroup.interactable = true;
    button.interactable = false;
    pointer.Tap(play.handle());
    Frame();
    EXPECT_THAT(journal, ElementsAre("Play tapped", "Play tapped"));

    button.interactable = true;
    canvasGroup.SetEnabled(false);  // a disabled group has no say
    canvasGroup.interactable = false;
    button.SetEnabled(false);       // nor does a disabled button hear anything
    pointer.Tap(play.handle());
    Frame();
    EXPECT_THAT(journal, ElementsAre("Play tapped", "Play tapped", "Play tapped"));
    button.SetEnabled(true);
    pointer.Tap(play.handle());
    Frame();
    EXPECT_THAT(journal, ElementsAre("Play tapped", "Play tapped", "Play tapped", "Play pressed", "Play tapped"));
}

TEST_F(PointerDispatcherTest, ScreenClicksGoToTheTopMostTarget) {
    SceneObject& under = Box("Under", nullptr, {0, 0, 400, 400});
    SceneObject& over = Box("Over", nullptr, {200, 200, 400, 400});  // a later sibling draws on top
    ButtonOn(under);
    ButtonOn(over);
    SceneObject& label = Box("Label", &under, {0, 0, 400, 400});  // a label does not take the pointer
    label.AddComponent<Text>().text = "Play";
    SceneObject& icon = Box("Icon", &under, {0, 0, 50, 50});     // an image inside a button clicks the button
    icon.AddComponent<Image>();

    pointer.ClickAt(Vec2{300, 300});
    pointer.ClickAt(Vec2{100, 100});
    pointer.ClickAt(Vec2{10, 10});
    pointer.ClickAt(Vec2{900, 900});  // nothing there
    Frame();
    EXPECT_THAT(journal, ElementsAre("Over pressed", "Under pressed", "Under pressed"));
    EXPECT_EQ(pointer.HitTest(Vec2{10, 10}), &icon);
    EXPECT_EQ(pointer.HitTest(Vec2{900, 900}), nullptr);
}

TEST_F(PointerDispatcherTest, BlockersTakeClicksUnlessTheirGroupLetsThePointerThrough) {
    SceneObject& play = Box("Play", nullptr, {0, 0, 200, 200});
    ButtonOn(play);
    SceneObject& modal = Box("Modal", nullptr, {0, 0, 1080, 1920});
    modal.AddComponent<Image>();
    pointer.ClickAt(Vec2{50, 50});
    Frame();
    EXPECT_THAT(journal, IsEmpty());

    modal.AddComponent<CanvasGroup>().blocksPointer = false;
    pointer.ClickAt(Vec2{50, 50});
    Frame();
    EXPECT_THAT(journal, ElementsAre("Play pressed"));

    // A canvas with a higher sort order draws on top even when it comes first.
    SceneObject& overlay = engine.CreateObject("Overlay");
    overlay.AddComponent<Canvas>().sortOrder = 5;
    engine.CreateObject("Late").AddComponent<Canvas>();
    SceneObject& front = Box("Front", &overlay, {0, 0, 200, 200});
    ButtonOn(front);
    pointer.ClickAt(Vec2{50, 50});
    Frame();
    EXPECT_THAT(journal, ElementsAre("Play pressed", "Front pressed"));
}

TEST_F(PointerDispatcherTest, ScreenPositionsFollowTheWindowSize) {
    SceneObject& play = Box("Play", nullptr, {0, 0, 200, 200});
    ButtonOn(play);
    host.screen().Resize(Vec2{540, 960});
    pointer.ClickAt(Vec2{150, 150});  // beyond the half-size button
    pointer.ClickAt(Vec2{90, 90});
    Frame();
    EXPECT_THAT(journal, ElementsAre("Play pressed"));
}

}  // namespace
}  // namespace engine
