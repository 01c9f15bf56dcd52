/*
 * Drives delayed calls, timers and loops through an engine frame by frame, checking in which
 * frame, and at which point of it, their callbacks run. Routines are started by static calls that
 * take the engine; they run on a host component, found in the scene or created, and return a
 * handle that tells when they have ended. A probe component injects steps into a frame's update
 * and marks its late update, while `progress` and `calls` record events in order. Timing depends
 * on whether a routine is started inside a frame or between frames.
 */
#include "tools/routines/IEnumeratorTools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/DrawPointHost.h"
#include "tests/tools/support/FrameProbe.h"

namespace CorvelTools {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Options = IEnumeratorTools::InfiniteLoopOptions;
using TimerOptions = IEnumeratorTools::TimerOptions;
using TimerIteration = IEnumeratorTools::TimerIteration;
using CallOrder = IEnumeratorTools::CallOrder;

// Converts a pointer to a specific wait into a pointer to the base type. std::any keeps the exact
// type put into it, so without this step it would hold shared_ptr<ScaledSecondsWait>, for example,
// and not shared_ptr<WaitInstruction>.
std::shared_ptr<engine::WaitInstruction> Wait(std::shared_ptr<engine::WaitInstruction> wait) { return wait; }

class IEnumeratorToolsTest : public ::testing::Test {
protected:
    IEnumeratorToolsTest() : probe(engine.CreateObject("Probe").AddComponent<testing::FrameProbe>()) {
        // A test that loads scenes goes on using the probe afterwards, so its object must survive
        // the load.
        probe.object().KeepAcrossSceneLoads();
        engine.log().StartCapture();
    }

    // Runs `step` once from inside the next frame's per-frame update, as game code would.
    void RunFrameDoing(double dt, std::function<void()> step) {
        // The callback clears itself so that later frames do not repeat the step. Clearing comes
        // last because assigning nullptr destroys the closure stored in onFrame, together with its
        // captures.
        probe.onFrame = [this, step = std::move(step)] {
            step();
            probe.onFrame = nullptr;
        };
        engine.RunFrame(dt);
    }

    // Appends to one vector shared by the whole test, so tests that loop over several cases clear
    // `progress` between them.
    std::function<void(float)> RecordProgress() {
        return [this](float p) { progress.push_back(p); };
    }

    // `probe` is a reference obtained from `engine` in the initializer list, so `engine` must stay
    // declared before it.
    engine::Engine engine;
    testing::FrameProbe& probe;
    std::vector<float> progress;
    std::vector<std::string> calls;
};

// --- delayed calls ------------------------------------------------------------------------------------------------

TEST_F(IEnumeratorToolsTest, DelayedCallAfterScaledSecondsStandsStillAtTimeScaleZero) {
    int called = 0;
    // Three frames of 0.05 s give 0.15 s of the 0.2 s. Ten frames at scale 0 add nothing, and one
    // more at scale 1 reaches 0.2 s. The last frame shows that the call is not repeated.
    IEnumeratorTools::DelayedCall(engine, [&] { ++called; }, Wait(std::make_shared<engine::ScaledSecondsWait>(0.2)));
    for (int frame = 0; frame < 3; ++frame) engine.RunFrame(0.05);
    EXPECT_EQ(called, 0);
    engine.clock().timeScale = 0;
    for (int frame = 0; frame < 10; ++frame) engine.RunFrame(0.05);
    EXPECT_EQ(called, 0);
    engine.clock().timeScale = 1;
    engine.RunFrame(0.05);
    EXPECT_EQ(called, 1);
    engine.RunFrame(0.05);
    EXPECT_EQ(called, 1);
}

TEST_F(IEnumeratorToolsTest, DelayedCallWithoutARecognisedWaitCallsInTheNextFrame) {
    // Stays pending for the whole test: seven frames of 0.01 s against 60 s. Its handle is one of
    // the unrecognised waits below, so that delayed call must run without waiting for this
    // routine.
    engine::RoutineHandle longRunning = IEnumeratorTools::DelayedCall(engine, [] {}, Wait(std::make_shared<engine::ScaledSecondsWait>(60)));
    struct NotAWait {};
    // Numbers are not taken as seconds: with 2.0 the call still comes after one frame of 0.01 s.
    // The last case has a recognised pointer type but a null value, and gets the same one-frame
    // wait.
    const std::pair<const char*, std::any> cases[] = {
        {"nothing", std::any()},
        {"the number 2", std::any(2)},
        {"seconds as a double", std::any(2.0)},
        {"a text", std::any(std::string("2"))},
        {"another routine's handle", std::any(longRunning)},
        {"an unrelated object", std::any(std::make_shared<NotAWait>())},
        {"an empty wait pointer", std::any(std::shared_ptr<engine::WaitInstruction>())},
    };
    for (const auto& [name, waitType] : cases) {
        SCOPED_TRACE(name);
        int called = 0;
        engine::RoutineHandle handle = IEnumeratorTools::DelayedCall(engine, [&] { ++called; }, waitType);
        EXPECT_EQ(called, 0);
        EXPECT_FALSE(handle.Done());
        engine.RunFrame(0.01);
        EXPECT_EQ(called, 1);
        EXPECT_TRUE(handle.Done());
    }
    EXPECT_FALSE(longRunning.Done());
}

TEST_F(IEnumeratorToolsTest, DelayedCallAtEndOfFrameRunsAfterDrawingInTheSameFrame) {
    ::test::DrawPointHost drawPoint([this] { calls.push_back("draw"); });
    engine.SetHost(&drawPoint);
    probe.onLateFrame = [this] { calls.push_back("late"); };
    // Started during the update, so the end-of-frame wait can finish in this same frame, after the
    // late update and the drawing.
    RunFrameDoing(0.1, [this] {
        IEnumeratorTools::DelayedCall(engine, [this] { calls.push_back("call"); }, Wait(std::make_shared<engine::EndOfFrameWait>()));
    });
    EXPECT_THAT(calls, ElementsAre("late", "draw", "call"));
    // `drawPoint` is local while `engine` belongs to the fixture and lives longer, so the host is
    // detached before it goes out of scope.
    engine.SetHost(nullptr);
}

TEST_F(IEnumeratorToolsTest, WaitKindsAreRecognisedExactlyExceptRealTime) {
    // Adds nothing but a duration to the real-time wait and still counts as one, unlike the type
    // derived from EndOfFrameWait.
    struct SlowRealWait : engine::RealSecondsWait {
        SlowRealWait() : engine::RealSecondsWait(0.25) {}
    };
    struct MyEndOfFrame : engine::EndOfFrameWait {};
    engine.clock().timeScale = 0;  // scaled time stands still, so only real-time waits can end
    probe.onLateFrame = [this] { calls.push_back("late"); };

    RunFrameDoing(0.1, [this] {
        IEnumeratorTools::DelayedCall(engine, [this] { calls.push_back("derived real"); }, Wait(std::make_shared<SlowRealWait>()));
        // A kind derived from the end-of-frame wait is not one: it waits one frame, to the next frame's update.
        IEnumeratorTools::DelayedCall(engine, [this] { calls.push_back("derived end"); }, Wait(std::make_shared<MyEndOfFrame>()));
        // The kind itself, given by value or by a pointer to its own type, is recognised.
        IEnumeratorTools::DelayedCall(engine, [this] { calls.push_back("end by value"); }, std::any(engine::EndOfFrameWait{}));
        // Without the Wait helper this any holds shared_ptr<EndOfFrameWait>, a different stored
        // type from the base pointer, and it has to be recognised as well.
        IEnumeratorTools::DelayedCall(engine, [this] { calls.push_back("end by own pointer"); },
                                      std::any(std::make_shared<engine::EndOfFrameWait>()));
    });
    // Both derived waits are still pending after the starting frame. `calls` is cleared after a
    // check so that the next one sees a single frame.
    EXPECT_THAT(calls, ElementsAre("late", "end by value", "end by own pointer"));
    calls.clear();
    engine.RunFrame(0.1);
    EXPECT_THAT(calls, ElementsAre("derived end", "late"));
    calls.clear();
    // Real time since the start is 0.2 s here, short of 0.25 s; the next frame brings it to 0.3 s.
    engine.RunFrame(0.1);
    EXPECT_THAT(calls, ElementsAre("late"));
    calls.clear();
    engine.RunFrame(0.1);  // more than 0.25 s of real time after the start
    EXPECT_THAT(calls, ElementsAre("derived real", "late"));
}

TEST_F(IEnumeratorToolsTest, DelayedCallOnPredicatesAndFixedSteps) {
    bool open = false;
    bool busy = true;
    int untilCalls = 0, whileCalls = 0, fixedCalls = 0;
    // UntilWait ends once its predicate is true and WhileWait once it is false, so the flags begin
    // with opposite values to keep both waiting.
    IEnumeratorTools::DelayedCall(engine, [&] { ++untilCalls; }, Wait(std::make_shared<engine::UntilWait>([&] { return open; })));
    IEnumeratorTools::DelayedCall(engine, [&] { ++whileCalls; }, Wait(std::make_shared<engine::WhileWait>([&] { return busy; })));
    IEnumeratorTools::DelayedCall(engine, [&] { ++fixedCalls; }, Wait(std::make_shared<engine::FixedStepWait>()));

    engine.RunFrame(0.01);  // shorter than a fixed step
    EXPECT_EQ(fixedCalls, 0);
    // Two frames of 0.01 s add up to one fixed step of 0.02 s.
    engine.RunFrame(0.01);
    EXPECT_EQ(fixedCalls, 1);
    EXPECT_EQ(untilCalls + whileCalls, 0);
    open = true;
    busy = false;
    engine.RunFrame(0.01);
    EXPECT_EQ(untilCalls, 1);
    EXPECT_EQ(whileCalls, 1);
}

// --- timers -------------------------------------------------------------------------------------------------------

TEST_F(IEnumeratorToolsTest, TimerReportsZeroInsideTheCallThenEachStepThenExactlyOne) {
    engine::RoutineHandle handle;
    // Steps of 0.25 over a duration of 1 are exact in binary, so the recorded floats can be
    // compared with plain equality.
    RunFrameDoing(0.25, [&] {
        handle = IEnumeratorTools::Timer(engine, 1.0f, RecordProgress());
        EXPECT_THAT(progress, ElementsAre(0.0f));
    });
    // Two calls in the starting frame: 0 inside the call, the first advance at the end of the frame.
    EXPECT_THAT(progress, ElementsAre(0.0f, 0.25f));
    engine.RunFrame(0.25);
    engine.RunFrame(0.25);
    EXPECT_THAT(progress, ElementsAre(0.0f, 0.25f, 0.5f, 0.75f));
    EXPECT_FALSE(handle.Done());
    engine.RunFrame(0.25);
    EXPECT_THAT(progress, ElementsAre(0.0f, 0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_TRUE(handle.Done());
    // A finished timer reports nothing more: the opening 0 and four advances stay at five values.
    engine.RunFrame(0.25);
    EXPECT_EQ(progress.size(), 5u);
}

TEST_F(IEnumeratorToolsTest, TimerShorterThanItsFirstStepReportsZeroThenOneThenFinishes) {
    auto options = std::make_shared<TimerOptions>();
    options->onFinishCall = [this] { calls.push_back("finish"); };
    // The first step of 0.5 s is five times the duration of 0.1 s. Progress is capped at 1 instead
    // of being reported as 5, and the finish call comes in the same frame.
    RunFrameDoing(0.5, [&] { IEnumeratorTools::Timer(engine, 0.1f, RecordProgress(), options); });
    EXPECT_THAT(progress, ElementsAre(0.0f, 1.0f));
    EXPECT_THAT(calls, ElementsAre("finish"));
}

TEST_F(IEnumeratorToolsTest, TimerWithoutPositiveDurationReportsZeroThenOneAtItsFirstStep) {
    // NaN makes ordered comparisons false, so a check such as `duration <= 0` would miss it, yet
    // it must behave like zero and negative durations.
    const float durations[] = {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()};
    // At scale 0 no scaled time passes, so a timer that had to gather time would not end. These
    // durations finish at their first step at either scale.
    for (double scale : {1.0, 0.0}) {
        for (float duration : durations) {
            SCOPED_TRACE("duration " + std::to_string(duration) + ", scale " + std::to_string(scale));
            progress.clear();
            calls.clear();
            engine.clock().timeScale = scale;
            auto options = std::make_shared<TimerOptions>();
            options->onFinishCall = [this] { calls.push_back("finish"); };
            engine::RoutineHandle handle = IEnumeratorTools::Timer(engine, duration, RecordProgress(), options);
            EXPECT_THAT(progress, ElementsAre(0.0f));
            EXPECT_FALSE(handle.Done());
            engine.RunFrame(0.1);
            EXPECT_THAT(progress, ElementsAre(0.0f, 1.0f));
            EXPECT_THAT(calls, ElementsAre("finish"));
            EXPECT_TRUE(handle.Done());
        }
    }
}

TEST_F(IEnumeratorToolsTest, TimerIterationChoosesTheTimeAndTheStep) {
    struct Case {
        TimerIteration iteration;
        float firstAdvance;  // frames of 0.04 s real at time scale 0.5: one fixed step of 0.02 s each
        bool stepsAtFixedStep;
    };
    // With a duration of 1 s, progress equals elapsed seconds. A frame of 0.04 s at scale 0.5
    // gives 0.02 s of scaled time, and a fixed step of 0.02 s scaled lasts 0.02 / 0.5 = 0.04 s
    // unscaled.
    const Case cases[] = {
        {TimerIteration::DeltaTime, 0.02f, false},
        {TimerIteration::UnscaledDeltaTime, 0.04f, false},
        {TimerIteration::FixedDeltaTime, 0.02f, true},
        {TimerIteration::FixedUnscaledDeltaTime, 0.04f, true},
    };
    engine.clock().timeScale = 0.5;
    // A frame timer started between frames takes its first advance from the frame that ran before
    // it, so one has to run ahead of the first case.
    engine.RunFrame(0.04);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.iteration));
        progress.clear();
        calls.clear();
        auto options = std::make_shared<TimerOptions>();
        options->timerIteration = c.iteration;
        // Stores how many reports exist at the late update: 2 means the timer has already stepped,
        // 1 means just the opening 0 has arrived.
        probe.onLateFrame = [this] { calls.push_back("late " + std::to_string(progress.size())); };
        IEnumeratorTools::Timer(engine, 1.0f, RecordProgress(), options);
        engine.RunFrame(0.04);
        ASSERT_EQ(progress.size(), 2u);
        EXPECT_FLOAT_EQ(progress[1], c.firstAdvance);
        // A fixed-step timer has stepped before the late update; a frame timer steps after it, at the end of frame.
        EXPECT_THAT(calls, ElementsAre(c.stepsAtFixedStep ? "late 2" : "late 1"));
        // The 1 s timer is far from its end after one frame; left running, it would add reports to
        // the next case.
        IEnumeratorTools::Instance(engine).StopAllRoutines();
    }
}

TEST_F(IEnumeratorToolsTest, TimerReadsItsOptionsAfreshAtEveryStep) {
    auto options = std::make_shared<TimerOptions>();
    // Leaves a delta of 0.25 s, which Timer takes up as it starts. That is why progress still
    // moves to 0.25 in the next frame although the scale is 0 by then; the frame after it adds
    // nothing.
    engine.RunFrame(0.25);
    IEnumeratorTools::Timer(engine, 1.0f, RecordProgress(), options);
    engine.clock().timeScale = 0;
    engine.RunFrame(0.25);
    engine.RunFrame(0.25);
    EXPECT_THAT(progress, ElementsAre(0.0f, 0.25f, 0.25f));
    // A step reports time gathered before its wait, so the switch to unscaled time shows one frame
    // late: the next report is still 0.25, then 0.5 and 0.75. The finish callback is picked up
    // although it is set after the start.
    options->timerIteration = TimerIteration::UnscaledDeltaTime;
    options->onFinishCall = [this] { calls.push_back("finish"); };
    engine.RunFrame(0.25);
    engine.RunFrame(0.25);
    engine.RunFrame(0.25);
    EXPECT_THAT(progress, ElementsAre(0.0f, 0.25f, 0.25f, 0.25f, 0.5f, 0.75f));
    EXPECT_THAT(calls, IsEmpty());
    engine.RunFrame(0.25);
    EXPECT_EQ(progress.back(), 1.0f);
    EXPECT_THAT(calls, ElementsAre("finish"));
}

TEST_F(IEnumeratorToolsTest, CallerRoutineCanWaitForATimerToEnd) {
    // The coroutine reaches the captured `this` through the closure object, so the lambda is kept
    // in a named variable that lives until the routine has ended.
    auto waiter = [this]() -> engine::Routine {
        engine::RoutineHandle timer = IEnumeratorTools::Timer(engine, 0.5f, RecordProgress());
        co_await timer;
        calls.push_back("after timer at " + std::to_string(progress.size()));
    };
    engine.RunFrame(0.25);
    probe.StartRoutine(waiter());
    // The frame run before the start supplies the first 0.25 s of the 0.5 s, so the reports are 0,
    // 0.5 and 1. The waiting routine resumes after the report of 1, when three values are
    // recorded.
    for (int frame = 0; frame < 4; ++frame) engine.RunFrame(0.25);
    EXPECT_THAT(progress, ElementsAre(0.0f, 0.5f, 1.0f));
    EXPECT_THAT(calls, ElementsAre("after timer at 3"));
}

// --- loops --------------------------------------------------------------------------------------------------------

TEST_F(IEnumeratorToolsTest, LoopWithKillSwitchAlreadyTrueOnlyFinishes) {
    // In both orders the kill switch is checked ahead of the first call or wait, so the handle
    // comes back already done. The extra frame shows that the body does not run later either.
    for (CallOrder order : {CallOrder::Before, CallOrder::After}) {
        SCOPED_TRACE(static_cast<int>(order));
        calls.clear();
        auto options = std::make_shared<Options>();
        options->callOrder = order;
        options->killSwitchPredicate = [] { return true; };
        options->onFinishCall = [this] { calls.push_back("finish"); };
        engine::RoutineHandle handle = IEnumeratorTools::InfiniteLoop(engine, [this] { calls.push_back("call"); }, options);
        EXPECT_TRUE(handle.Done());
        engine.RunFrame(0.1);
        EXPECT_THAT(calls, ElementsAre("finish"));
    }
}

TEST_F(IEnumeratorToolsTest, LoopCallsBeforeOrAfterEachWaitUntilItsKillSwitch) {
    struct Case {
        CallOrder order;
        std::vector<int> callsAfterEachFrame;  // the call count inside the start, then after frames 1..4
    };
    // Before makes its third call in frame 2 and then waits, so it ends at the check in frame 3.
    // After makes its third call in frame 3 and goes from there to the check without another wait.
    const Case cases[] = {
        {CallOrder::Before, {1, 2, 3, 3, 3}},  // check, call, wait
        {CallOrder::After, {0, 1, 2, 3, 3}},   // check, wait, call
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.order));
        int count = 0;
        int finished = 0;
        auto options = std::make_shared<Options>();
        options->callOrder = c.order;
        // The lambdas refer to locals of this pass, so the loop must have ended before the next
        // case; `finished` being 1 confirms that.
        options->killSwitchPredicate = [&] { return count >= 3; };
        options->onFinishCall = [&] { ++finished; };
        std::vector<int> seen;
        IEnumeratorTools::InfiniteLoop(engine, [&] { ++count; }, options);
        seen.push_back(count);
        for (int frame = 0; frame < 4; ++frame) {
            engine.RunFrame(0.1);
            seen.push_back(count);
        }
        EXPECT_EQ(seen, c.callsAfterEachFrame);
        EXPECT_EQ(finished, 1);
    }
}

TEST_F(IEnumeratorToolsTest, LoopPicksUpOptionsChangedWhileItRuns) {
    int count = 0;
    auto options = std::make_shared<Options>();
    options->onFinishCall = [this] { calls.push_back("finish"); };
    engine::RoutineHandle handle = IEnumeratorTools::InfiniteLoop(engine, [&] { ++count; }, options);
    // One call at the start and one after the first one-frame wait make 2, so the default order is
    // to call before waiting.
    engine.RunFrame(0.1);
    EXPECT_EQ(count, 2);

    options->waitType = Wait(std::make_shared<engine::ScaledSecondsWait>(0.25));
    engine.RunFrame(0.1);  // ends the one-frame wait in progress; the next wait is the new one
    EXPECT_EQ(count, 3);
    // The new wait began with the third call. Two frames bring it to 0.2 s and a third to 0.3 s,
    // past 0.25 s, which lets the fourth call through.
    engine.RunFrame(0.1);
    engine.RunFrame(0.1);
    EXPECT_EQ(count, 3);
    engine.RunFrame(0.1);
    EXPECT_EQ(count, 4);

    // The switch is read when the current wait ends, not at once. Three frames of 0.1 s outlast
    // the 0.25 s wait, and the loop then finishes without another call.
    options->killSwitchPredicate = [] { return true; };
    for (int frame = 0; frame < 3; ++frame) engine.RunFrame(0.1);
    EXPECT_EQ(count, 4);
    EXPECT_THAT(calls, ElementsAre("finish"));
    EXPECT_TRUE(handle.Done());
}

// --- the host -----------------------------------------------------------------------------------------------------

TEST_F(IEnumeratorToolsTest, DestroyedHostStopsEveryRoutineWithoutFinishing) {
    int loopCalls = 0;
    auto loopOptions = std::make_shared<Options>();
    loopOptions->onFinishCall = [this] { calls.push_back("loop finish"); };
    auto timerOptions = std::make_shared<TimerOptions>();
    timerOptions->onFinishCall = [this] { calls.push_back("timer finish"); };
    engine.RunFrame(0.1);
    engine::RoutineHandle loop = IEnumeratorTools::InfiniteLoop(engine, [&] { ++loopCalls; }, loopOptions);
    engine::RoutineHandle timer = IEnumeratorTools::Timer(engine, 1.0f, RecordProgress(), timerOptions);
    engine::RoutineHandle later = IEnumeratorTools::DelayedCall(engine, [this] { calls.push_back("delayed"); },
                                                                Wait(std::make_shared<engine::ScaledSecondsWait>(0.5)));
    engine.RunFrame(0.1);
    const int loopCallsBefore = loopCalls;
    const size_t progressBefore = progress.size();

    engine.Destroy(IEnumeratorTools::Instance(engine).object());
    engine.RunFrame(0.1);  // destroyed at the end of this frame
    // Ten more frames add 1 s, enough for both the 0.5 s delay and the 1 s timer to have run out
    // had they still been going.
    for (int frame = 0; frame < 10; ++frame) engine.RunFrame(0.1);

    EXPECT_EQ(loopCalls, loopCallsBefore + 1);  // the frame in which it was destroyed still ran
    // One more report is allowed but not required, which leaves open whether the timer still steps
    // in the frame that removes its host.
    EXPECT_LE(progress.size(), progressBefore + 1);
    EXPECT_THAT(calls, IsEmpty());
    // Done tells that a routine has ended, not that it completed: the handles are done although no
    // finish or delayed callback ran.
    EXPECT_TRUE(loop.Done());
    EXPECT_TRUE(timer.Done());
    EXPECT_TRUE(later.Done());
    for (float p : progress) EXPECT_LT(p, 1.0f);
}

TEST_F(IEnumeratorToolsTest, InactiveHostStopsItsRoutinesAndIsReplaced) {
    int count = 0;
    IEnumeratorTools& first = IEnumeratorTools::Instance(engine);
    IEnumeratorTools::InfiniteLoop(engine, [&] { ++count; });
    // Deactivating the object ends its loop, so the count stays at the one call made at the start.
    first.object().SetActive(false);
    engine.RunFrame(0.1);
    EXPECT_EQ(count, 1);

    // New work goes to a host that can run it.
    engine::RoutineHandle handle = IEnumeratorTools::DelayedCall(engine, [this] { calls.push_back("ran"); });
    // Instance passes over the inactive host although it still exists. The empty log below shows
    // that the replacement is silent.
    EXPECT_NE(&IEnumeratorTools::Instance(engine), &first);
    engine.RunFrame(0.1);
    EXPECT_THAT(calls, ElementsAre("ran"));
    EXPECT_THAT(engine.log().captured(), IsEmpty());
}

TEST_F(IEnumeratorToolsTest, HostIsFoundInTheSceneOrMadeAndKeptAcrossLoads) {
    // Scene 0 brings its own host component and scene 1 has none, so loading 1 after 0 leaves
    // Instance to create one.
    engine.SetSceneBuilder(2, [](int index, std::string*) {
        return std::function<void(engine::Engine&)>([index](engine::Engine& e) {
            engine::SceneObject& level = e.CreateObject("Level " + std::to_string(index));
            if (index == 0) level.AddComponent<IEnumeratorTools>();
        });
    });
    ASSERT_TRUE(engine.LoadScene(0));
    IEnumeratorTools& placed = IEnumeratorTools::Instance(engine);
    EXPECT_EQ(placed.object().name(), "Level 0");
    EXPECT_FALSE(placed.object().keptAcrossSceneLoads());

    ASSERT_TRUE(engine.LoadScene(1));  // the placed host goes with its scene
    IEnumeratorTools& made = IEnumeratorTools::Instance(engine);
    EXPECT_EQ(made.object().name(), "IEnumerator Tools");
    EXPECT_TRUE(made.object().keptAcrossSceneLoads());

    // Gives the timer a delta of 0.25 s to start from, so its 1 s is completed by the four frames
    // below.
    engine.RunFrame(0.25);
    int loopCalls = 0;
    IEnumeratorTools::InfiniteLoop(engine, [&] { ++loopCalls; });
    IEnumeratorTools::Timer(engine, 1.0f, RecordProgress());
    engine.RunFrame(0.25);
    ASSERT_TRUE(engine.LoadScene(0));  // between frames
    RunFrameDoing(0.25, [this] { engine.LoadScene(1); });  // during a frame: at its end
    engine.RunFrame(0.25);
    engine.RunFrame(0.25);

    EXPECT_EQ(&IEnumeratorTools::Instance(engine), &made);  // a live host is kept even when a scene brings another
    // One call at the start and one in each of the four frames make 5, so neither scene load cost
    // the loop a pass.
    EXPECT_EQ(loopCalls, 5);
    EXPECT_THAT(progress, ElementsAre(0.0f, 0.25f, 0.5f, 0.75f, 1.0f));
}

TEST_F(IEnumeratorToolsTest, FailingCallbackEndsOnlyItsRoutineAndIsReported) {
    int healthy = 0;
    // Runs beside the two failing routines and reaches 1 + 2 = 3 calls, which shows that they stop
    // neither this loop nor the frame.
    IEnumeratorTools::InfiniteLoop(engine, [&] { ++healthy; });
    engine::RoutineHandle failing = IEnumeratorTools::DelayedCall(engine, [] { throw std::runtime_error("slide broke"); });
    // A null callback is not refused with an exception; its routine ends and a log line names the
    // problem.
    engine::RoutineHandle missing = IEnumeratorTools::DelayedCall(engine, nullptr);
    engine.RunFrame(0.1);
    engine.RunFrame(0.1);

    EXPECT_TRUE(failing.Done());
    EXPECT_TRUE(missing.Done());
    EXPECT_EQ(healthy, 3);
    std::vector<std::string> lines;
    for (const engine::LogLine& line : engine.log().captured()) lines.push_back(line.text);
    EXPECT_THAT(lines, ElementsAre(HasSubstr("slide broke"), HasSubstr("DelayedCall was given no callback")));
}

TEST_F(IEnumeratorToolsTest, EachEngineRunsItsRoutinesOnItsOwnHost) {
    engine::Engine other;
    int here = 0, there = 0;
    IEnumeratorTools::InfiniteLoop(engine, [&] { ++here; });
    IEnumeratorTools::InfiniteLoop(other, [&] { ++there; });
    IEnumeratorTools& host = IEnumeratorTools::Instance(engine);
    EXPECT_NE(&host, &IEnumeratorTools::Instance(other));
    EXPECT_EQ(&IEnumeratorTools::Instance(other).engine(), &other);
    // While `other` runs three frames, `there` rises from 1 to 4 and `here` stays at 1; the single
    // frame of `engine` then makes `here` 2.
    for (int i = 0; i < 3; ++i) other.RunFrame(0.1);
    engine.RunFrame(0.1);
    // Each loop ran once when started, then once per frame of its own engine.
    EXPECT_EQ(here, 2);
    EXPECT_EQ(there, 4);
    // Stopping one engine's host leaves the other's routines running.
    host.StopAllRoutines();
    other.RunFrame(0.1);
    // `engine` still runs frames after its host was stopped, but `here` remains 2 because its loop
    // has ended, while `there` has gone on to 5.
    engine.RunFrame(0.1);
    EXPECT_EQ(here, 2);
    EXPECT_EQ(there, 5);
}

}  // namespace
}  // namespace CorvelTools
