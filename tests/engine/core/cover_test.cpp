// A platform screen over the game (an advert, the store's dialog, the share sheet) covers it as a phone's would: the
// game loses the focus between frames, its time stands still, it sees none of the input, the back key and the clicks
// go to the covering screen, and the focus comes back when the last cover goes.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/backend/Host.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/Recorder.h"

namespace engine {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class CoverTest : public ::testing::Test {
protected:
    CoverTest() {
        engine.log().StartCapture();
        canvas.AddComponent<Canvas>();
    }
    void Frame(double seconds = 1.0 / 60) {
        backend.clock().Advance(seconds);
        host.RunFrame();
    }
    void Push(InputEvent::Kind kind) { backend.input().Push(InputEvent::Of(kind)); }
    void Tap(SceneObject& object) {
        InputEvent tap = InputEvent::Of(InputEvent::Kind::Tap);
        tap.target = object.handle();
        backend.input().Push(tap);
    }
    SceneObject& ButtonUnder(SceneObject& parent, std::string name, int& clicks) {
        SceneObject& object = engine.CreateObject(std::move(name), &parent);
        object.AddComponent<RectTransform>().size = Vec2{200, 200};
        subscriptions.push_back(object.AddComponent<Button>().clicked.Add([&clicks] { ++clicks; }));
        return object;
    }

    test::Journal journal;
    Engine engine;
    HeadlessBackend backend;
    Host host{engine, backend.parts()};
    SceneObject& canvas = engine.CreateObject("Canvas");
    std::vector<Subscription> subscriptions;
};

TEST_F(CoverTest, ACoverTakesTheFocusBetweenFramesHoldsGameTimeAndGivesTheFocusBackWhenItGoes) {
    auto& game = engine.CreateObject("Game").AddComponent<test::Recorder>(journal, "game");
    Cover cover;
    Frame();
    journal.Take();

    // Opened during a frame (an advert shown at a win): the focus goes once the frame is over.
    game.onFrame = [&] {
        cover = engine.CoverGame(canvas.handle(), {});
        game.onFrame = nullptr;
    };
    Frame();
    std::vector<std::string> lines = journal.Take();
    std::erase(lines, "game.fixed");
    EXPECT_THAT(lines, ElementsAre("game.frame", "game.late", "game.blur"));
    EXPECT_TRUE(engine.covered());

    const double time = engine.clock().time;
    const double real = engine.clock().unscaledTime;
    for (int i = 0; i < 30; ++i) Frame(0.1);
    EXPECT_DOUBLE_EQ(engine.clock().time, time);  // no game time passed
    EXPECT_DOUBLE_EQ(engine.clock().deltaTime, 0);
    EXPECT_NEAR(engine.clock().unscaledTime - real, 3.0, 1e-9);  // the covering screen counts real time
    for (const std::string& line : journal.Take()) EXPECT_NE(line, "game.fixed");

    // The window losing and regaining the focus meanwhile changes nothing for the covered game.
    Push(InputEvent::Kind::FocusLost);
    Push(InputEvent::Kind::FocusGained);
    host.PumpInput();
    EXPECT_THAT(journal.Take(), IsEmpty());

    // Two covers: the focus comes back with the last one, between frames at once.
    Cover second = engine.CoverGame(canvas.handle(), {});
    cover.Reset();
    EXPECT_THAT(journal.Take(), IsEmpty());
    second.Reset();
    EXPECT_THAT(journal.Take(), ElementsAre("game.focus"));
    Frame(0.5);
    EXPECT_DOUBLE_EQ(engine.clock().time, time + 0.5);
    journal.Take();

    // A cover that goes while the window has no focus gives back nothing; the window's return does.
    cover = engine.CoverGame(canvas.handle(), {});
    Push(InputEvent::Kind::FocusLost);
    host.PumpInput();
    cover.Reset();
    EXPECT_THAT(journal.Take(), ElementsAre("game.blur"));
    Push(InputEvent::Kind::FocusGained);
    host.PumpInput();
    EXPECT_THAT(journal.Take(), ElementsAre("game.focus"));
}

TEST_F(CoverTest, TheCoveredGameSeesNoInputAndTheBackKeyAndClicksGoToTheNewestCover) {
    int gameClicks = 0, cardClicks = 0, backs = 0, olderBacks = 0;
    SceneObject& play = ButtonUnder(canvas, "Play", gameClicks);
    SceneObject& card = engine.CreateObject("Card", &canvas);
    card.AddComponent<RectTransform>();
    SceneObject& close = ButtonUnder(card, "Close", cardClicks);
    Frame();

    SceneObject& sheet = engine.CreateObject("Sheet", &canvas);
    sheet.AddComponent<RectTransform>();
    Cover older = engine.CoverGame(sheet.handle(), [&] { ++olderBacks; });
    Cover cover = engine.CoverGame(card.handle(), [&] {
        ++backs;
        cover.Reset();
    });
    backend.input().Push(InputEvent::At(InputEvent::Kind::PointerDown, Vec2{50, 50}));
    InputEvent typed = InputEvent::Of(InputEvent::Kind::Text);
    typed.text = "ب";
    backend.input().Push(typed);
    Tap(play);
    Tap(close);
    Frame();
    EXPECT_FALSE(host.input().pointerWentDown());
    EXPECT_EQ(host.input().typedText(), "");
    EXPECT_EQ(cardClicks, 1);  // the newest cover's screen takes its clicks
    EXPECT_EQ(gameClicks, 0);  // what lies under it gets none

    backend.input().Push(InputEvent::OfKey(InputEvent::Kind::KeyDown, Key::Escape));
    Frame();
    EXPECT_EQ(backs, 1);
    EXPECT_EQ(olderBacks, 0);
    EXPECT_FALSE(cover.held());
    // The press that closed the newest cover never reaches the game.
    EXPECT_FALSE(host.input().KeyWentDown(Key::Escape));

    // Once nothing covers it, the game sees its input again, held keys included.
    older.Reset();
    backend.input().Push(InputEvent::OfKey(InputEvent::Kind::KeyUp, Key::Escape));
    Frame();
    EXPECT_TRUE(host.input().KeyWentUp(Key::Escape));
    EXPECT_TRUE(host.input().pointerHeld());
    Tap(play);
    Frame();
    EXPECT_EQ(gameClicks, 1);
}

// A component that says it moves, as an animator mid-clip does.
class Mover : public Component {
public:
    static constexpr std::string_view kTypeName = "Mover";
    void Move(bool moving) { SetMoving(moving); }
};

TEST_F(CoverTest, WhileCoveredOnlyWhatMovesOnTheCoveringScreenWantsFrames) {
    SceneObject& card = engine.CreateObject("Card", &canvas);
    auto& underneath = engine.CreateObject("Coins", &canvas).AddComponent<Mover>();
    auto& countdown = engine.CreateObject("Countdown", &card).AddComponent<Mover>();
    Frame();
    underneath.Move(true);
    EXPECT_TRUE(engine.IsAnythingMoving());

    // Game time stands still under the card: what moves on it shows nothing new, so the front end may sleep.
    Cover cover = engine.CoverGame(card.handle(), {});
    EXPECT_FALSE(engine.IsAnythingMoving());
    countdown.Move(true);
    EXPECT_TRUE(engine.IsAnythingMoving());
    countdown.Move(false);
    cover.Reset();
    EXPECT_TRUE(engine.IsAnythingMoving());
}

TEST_F(CoverTest, ACoverOutlivingItsEngineLetsGoQuietly) {
    Cover cover;
    {
        Engine other;
        cover = other.CoverGame({}, {});
        EXPECT_TRUE(cover.held());
    }
    EXPECT_FALSE(cover.held());
    cover.Reset();
}

}  // namespace
}  // namespace engine
