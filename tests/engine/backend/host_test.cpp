// The host joins an engine to its backend: the input source's window events become the engine's notifications
// between frames, pointer, key and text events become the input state and clicks of the next frame, a resize moves
// the screen and its layout, and the frame's length comes from the time source. It also answers whether a frame is
// needed, from what moves in the engine.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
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

class HostTest : public ::testing::Test {
protected:
    HostTest() { engine.log().StartCapture(); }

    void Push(InputEvent::Kind kind) { backend.input().Push(InputEvent::Of(kind)); }
    void Frame(double seconds = 1.0 / 60) {
        backend.clock().Advance(seconds);
        host.RunFrame();
    }
    // A 200x200 button at the top left of a canvas.
    SceneObject& PlayButton() {
        SceneObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& play = engine.CreateObject("Play", &canvas);
        auto& rt = play.AddComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = rt.pivot = Vec2{0, 0};
        rt.size = Vec2{200, 200};
        play.AddComponent<Button>();
        return play;
    }
    // Frames until nothing needs one, at most `limit`; how many ran.
    int FramesUntilIdle(int limit = 1000) {
        int frames = 0;
        while (host.NeedsFrame() && frames < limit) {
            Frame();
            ++frames;
        }
        return frames;
    }

    test::Journal journal;  // outlives the engine, whose teardown notifications write to it
    Engine engine;
    HeadlessBackend backend;
    Host host{engine, backend.parts()};
};

TEST_F(HostTest, WindowEventsBecomeFocusPauseAndQuitNotificationsBetweenFrames) {
    engine.CreateObject("Game").AddComponent<test::Recorder>(journal, "game");
    Frame();
    journal.Take();

    for (auto kind : {InputEvent::Kind::FocusLost, InputEvent::Kind::Minimised, InputEvent::Kind::Restored,
                      InputEvent::Kind::FocusGained})
        Push(kind);
    EXPECT_THAT(journal.lines, IsEmpty());  // nothing until the host drains its source
    host.PumpInput();
    EXPECT_THAT(journal.Take(), ElementsAre("game.blur", "game.pause", "game.resume", "game.focus"));

    Push(InputEvent::Kind::QuitRequested);
    Frame();  // drained before the frame: the quit notifications run, and the frame runs no more
    EXPECT_THAT(journal.Take(), ElementsAre("game.quit"));
    EXPECT_TRUE(engine.hasQuit());
}

TEST_F(HostTest, PointerKeysAndTextReachTheNextFramesInputStateAndAReleaseAtAPlaceIsAClick) {
    SceneObject& play = PlayButton();
    int clicks = 0;
    const Subscription counting = play.GetComponent<Button>()->clicked.Add([&] { ++clicks; });

    backend.input().Push(InputEvent::At(InputEvent::Kind::PointerDown, Vec2{50, 60}));
    backend.input().Push(InputEvent::OfKey(InputEvent::Kind::KeyDown, Key::Escape));
    InputEvent typed = InputEvent::Of(InputEvent::Kind::Text);
    typed.text = "ب";
    backend.input().Push(typed);
    Frame();
    EXPECT_TRUE(host.input().pointerWentDown());
    EXPECT_EQ(host.input().pointerPosition(), (Vec2{50, 60}));
    EXPECT_TRUE(host.input().KeyWentDown(Key::Escape));
    EXPECT_EQ(host.input().typedText(), "ب");
    EXPECT_EQ(clicks, 0);  // a press is not a click

    backend.input().Push(InputEvent::At(InputEvent::Kind::PointerUp, Vec2{50, 60}));
    backend.input().Push(InputEvent::OfKey(InputEvent::Kind::KeyUp, Key::Escape));
    Frame();
    EXPECT_TRUE(host.input().pointerWentUp());
    EXPECT_TRUE(host.input().KeyWentUp(Key::Escape));
    EXPECT_EQ(host.input().typedText(), "");
    EXPECT_EQ(clicks, 1);

    // A finger held and released with no place (a script's) clicks nothing; a tap aimed at the object does.
    InputEvent up = InputEvent::Of(InputEvent::Kind::PointerUp);
    up.positioned = false;
    InputEvent tap = InputEvent::Of(InputEvent::Kind::Tap);
    tap.target = play.handle();
    backend.input().Push(InputEvent::Of(InputEvent::Kind::PointerDown));
    backend.input().Push(up);
    backend.input().Push(tap);
    Frame();
    Frame();
    EXPECT_EQ(clicks, 2);
}

TEST_F(HostTest, AResizeMovesTheScreenAndTheLayoutThePointerLandsOn) {
    SceneObject& play = PlayButton();
    std::vector<Vec2> sizes;
    const Subscription noting = host.screen().resized.Add([&](Vec2 size) { sizes.push_back(size); });

    EXPECT_EQ(host.pointer().HitTest(Vec2{150, 150}), &play);
    backend.input().Push(InputEvent::At(InputEvent::Kind::Resized, Vec2{540, 960}));
    backend.input().Push(InputEvent::At(InputEvent::Kind::Resized, Vec2{540, 960}));  // no change: no event
    host.PumpInput();
    EXPECT_THAT(sizes, ElementsAre(Vec2{540, 960}));
    EXPECT_EQ(host.screen().layout().scale(), 0.5f);
    EXPECT_EQ(host.pointer().HitTest(Vec2{150, 150}), nullptr);  // beyond the half-size button
    EXPECT_EQ(host.pointer().HitTest(Vec2{90, 90}), &play);
    Frame();
    EXPECT_EQ(backend.renderer().screen(), (Vec2{540, 960}));

    // A renderer attached later (one made from what the runtime made) draws from the next frame on.
    RecordingRenderer later;
    host.SetRenderer(&later);
    Frame();
    EXPECT_EQ(later.frames(), 1);
    EXPECT_EQ(backend.renderer().frames(), 1);
    host.SetRenderer(nullptr);
    Frame();
    EXPECT_EQ(later.frames(), 1);
}

TEST_F(HostTest, FramesAreAsLongAsTheTimeSourceSays) {
    backend.clock().Advance(0.25);
    host.RunFrame();
    EXPECT_DOUBLE_EQ(engine.clock().unscaledDeltaTime, 0.25);
    host.RunFrame();  // the clock did not move
    EXPECT_DOUBLE_EQ(engine.clock().unscaledDeltaTime, 0);
    backend.clock().Advance(-1);
    host.RunFrame();
    EXPECT_DOUBLE_EQ(engine.clock().unscaledDeltaTime, 0);
    EXPECT_DOUBLE_EQ(backend.clock().elapsed(), 0.25);
    EXPECT_THROW(Host(engine, Backend{}), std::invalid_argument);
}

// A component that moves for as long as it is told.
class Mover : public Component {
public:
    static constexpr std::string_view kTypeName = "Mover";
    using Component::SetMoving;
};

TEST_F(HostTest, AFrameIsNeededOnlyWhileSomethingMovesOrInputWaits) {
    EXPECT_TRUE(host.NeedsFrame());  // the first frame is always wanted
    Frame();
    EXPECT_FALSE(host.NeedsFrame());

    backend.input().Push(InputEvent::OfKey(InputEvent::Kind::KeyDown, Key::A));
    host.PumpInput();
    EXPECT_TRUE(host.NeedsFrame());
    EXPECT_EQ(FramesUntilIdle(), 1);

    // Movers count while they are active.
    SceneObject& object = engine.CreateObject("Mover");
    Mover& mover = object.AddComponent<Mover>();
    FramesUntilIdle();
    mover.SetMoving(true);
    EXPECT_TRUE(engine.IsAnythingMoving());
    object.SetActive(false);
    EXPECT_FALSE(engine.IsAnythingMoving());
    object.SetActive(true);
    EXPECT_TRUE(engine.IsAnythingMoving());
    mover.SetMoving(false);
    EXPECT_FALSE(engine.IsAnythingMoving());
    mover.SetMoving(true);
    engine.Destroy(object);
    Frame();
    EXPECT_FALSE(engine.IsAnythingMoving());

}

TEST_F(HostTest, TimedWaitsWantAFrameAtTheirTimeAndEventWaitsNone) {
    SceneObject& object = engine.CreateObject("Waiter");
    auto& waiter = object.AddComponent<test::Recorder>(journal, "w");
    FramesUntilIdle();
    EXPECT_TRUE(std::isinf(host.FrameDueIn()));

    // A timed wait needs no frame until its time; the frame that comes then ends it.
    bool waited = false;
    waiter.StartRoutine([](bool& done) -> Routine {
        co_await ScaledSecondsWait{0.5};
        done = true;
    }(waited));
    EXPECT_FALSE(host.NeedsFrame());
    EXPECT_NEAR(host.FrameDueIn(), 0.5, 1e-9);
    Frame(0.3);
    EXPECT_NEAR(host.FrameDueIn(), 0.2, 1e-9);
    Frame(host.FrameDueIn());
    EXPECT_TRUE(waited);
    EXPECT_TRUE(std::isinf(host.FrameDueIn()));

    // A delayed call likewise, while its target is active; real time runs on while the time scale stands still.
    waiter.Invoke("Nothing", 0.1);
    EXPECT_NEAR(host.FrameDueIn(), 0.1, 1e-9);
    object.SetActive(false);
    EXPECT_TRUE(std::isinf(host.FrameDueIn()));
    object.SetActive(true);
    engine.clock().timeScale = 0;
    EXPECT_TRUE(std::isinf(host.FrameDueIn()));
    waiter.StartRoutine([]() -> Routine { co_await RealSecondsWait{2}; }());
    EXPECT_NEAR(host.FrameDueIn(), 2, 1e-9);
    engine.clock().timeScale = 1;
    Frame(2);
    FramesUntilIdle();

    // A condition tested every frame wants every frame; one that only events end wants none, or one at its time-out.
    bool ready = false;
    RoutineHandle everyFrame = waiter.StartRoutine([](bool& flag) -> Routine {
        const UntilWait wait([&flag] { return flag; });
        co_await wait;
    }(ready));
    EXPECT_TRUE(host.NeedsFrame());
    waiter.StopRoutine(everyFrame);
    const double timeOut = engine.clock().unscaledTime + 15;
    RoutineHandle onEvents = waiter.StartRoutine([](bool& flag, double at) -> Routine {
        const WhileWait wait([&flag] { return !flag; }, Wake::OnEvents(at));
        co_await wait;
    }(ready, timeOut));
    EXPECT_NEAR(host.FrameDueIn(), 15, 1e-9);
    RoutineHandle forInput = waiter.StartRoutine([](bool& flag) -> Routine {
        const UntilWait wait([&flag] { return flag; }, Wake::OnEvents());
        co_await wait;
        co_await EndOfFrameWait{};  // ends after the routines' pass of its frame
    }(ready));
    EXPECT_NEAR(host.FrameDueIn(), 15, 1e-9);
    // Awaiting another routine wants what that routine wants, and a frame once it has ended.
    RoutineHandle awaiting = waiter.StartRoutine([](RoutineHandle other) -> Routine { co_await other; }(forInput));
    EXPECT_NEAR(host.FrameDueIn(), 15, 1e-9);
    ready = true;  // as an answer would set it between frames: the next frame that runs sees it
    Frame();
    EXPECT_TRUE(onEvents.Done());
    EXPECT_TRUE(forInput.Done());
    EXPECT_FALSE(awaiting.Done());
    EXPECT_TRUE(host.NeedsFrame());
    Frame();
    EXPECT_TRUE(awaiting.Done());
    EXPECT_TRUE(std::isinf(host.FrameDueIn()));
}

TEST_F(HostTest, AnAnimatorMovesWhileItsClipPlaysAndASoundWhileItWillEnd) {
    std::string error;
    const auto controller = AnimatorController::FromJson(
        nlohmann::json::parse(R"({"parameters": [{"name": "Go", "type": "trigger"}], "defaultState": "Idle",
            "states": [{"name": "Idle"}, {"name": "Pulse", "duration": 0.5, "tracks": [
                {"property": "scale", "keys": [{"time": 0, "value": 1}, {"time": 0.5, "value": 2}]}]}],
            "transitions": [{"from": "any", "to": "Pulse", "conditions": [{"parameter": "Go"}]},
                            {"from": "Pulse", "to": "Idle", "exitTime": 1}]})"),
        "pulse", "pulse.json", nullptr, &error);
    ASSERT_TRUE(controller) << error;
    SceneObject& object = engine.CreateObject("Animated");
    Animator& animator = object.AddComponent<Animator>();
    animator.SetController(controller);
    FramesUntilIdle();
    EXPECT_EQ(animator.CurrentStateName(), "Idle");  // at rest: nothing moves

    animator.SetTrigger("Go");
    EXPECT_TRUE(engine.IsAnythingMoving());
    const int frames = FramesUntilIdle();
    EXPECT_NEAR(frames, 32, 2);  // the half second of the clip, then the way back to rest
    EXPECT_EQ(animator.CurrentStateName(), "Idle");

    auto clip = std::make_shared<AudioClip>();
    clip->name = "tone";
    clip->duration = 0.25;
    AudioSource& source = engine.CreateObject("Speaker").AddComponent<AudioSource>();
    FramesUntilIdle();
    source.clip = clip;
    source.Play();
    EXPECT_TRUE(engine.IsAnythingMoving());
    EXPECT_NEAR(FramesUntilIdle(), 16, 1);
    EXPECT_FALSE(source.isPlaying());
    source.SetLoop(true);  // music sounds on by itself: no frames are needed for it
    source.Play();
    EXPECT_FALSE(engine.IsAnythingMoving());
}

}  // namespace
}  // namespace engine
