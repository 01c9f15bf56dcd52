/*
 * Runs small coroutines on an engine whose frames are stepped by hand, and checks when a wait lets
 * its routine go on and how a routine ends: by finishing, being stopped, losing its host or
 * throwing. A routine runs inside StartRoutine up to its first wait; from then on RunFrame moves
 * it. The routines append to the fixture's trace, so an expected list fixes both what ran and in
 * what order. Where a log line is expected, the capture has to start before the step that causes
 * it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/core/Engine.h"

namespace engine {
namespace {

using ::testing::ElementsAre;

class Host : public Component {
public:
    static constexpr std::string_view kTypeName = "Host";
};

struct RoutineTest : ::testing::Test {
    Engine engine;
    // Initialised from engine, so it has to stay declared after it.
    Host& host = engine.CreateObject("Host").AddComponent<Host>();
    std::vector<std::string> trace;
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }
};

// The coroutine keeps a reference to the vector, not a copy, so the vector must outlive the
// routine.
Routine Steps(std::vector<std::string>& trace) {
    trace.push_back("begin");
    co_await NextFrame{};
    trace.push_back("after next frame");
    co_await ScaledSecondsWait{0.25};
    trace.push_back("after 0.25 s");
}

TEST_F(RoutineTest, RunsAtOnceToItsFirstWaitThenOnLaterFrames) {
    RoutineHandle handle = host.StartRoutine(Steps(trace));
    EXPECT_THAT(trace, ElementsAre("begin"));
    EXPECT_FALSE(handle.Done());
    Frames(1);
    EXPECT_THAT(trace, ElementsAre("begin", "after next frame"));
    Frames(2);  // 0.2 s of the 0.25
    EXPECT_EQ(trace.size(), 2u);
    // The scaled wait began in frame 1, so frames 2 and 3 bring it to 0.2 s and frame 4 to 0.3 s,
    // past the 0.25.
    Frames(1);
    EXPECT_THAT(trace, ElementsAre("begin", "after next frame", "after 0.25 s"));
    EXPECT_TRUE(handle.Done());
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, EachWaitKindResumesAtItsPoint) {
    bool flag = false;
    // The captures live in the lambda object, not in the coroutine, so the lambda needs a name
    // that lasts until the routine's last resume; a temporary would leave it with dangling
    // references.
    auto routine = [&]() -> Routine {
        co_await EndOfFrameWait{};
        trace.push_back("end of frame " + std::to_string(engine.clock().frameCount));
        co_await FixedStepWait{};
        trace.push_back(std::string("fixed ") + (engine.clock().inFixedStep ? "inside" : "outside"));
        co_await UntilWait{[&] { return flag; }};
        trace.push_back("until at " + std::to_string(engine.clock().frameCount));
        co_await WhileWait{[&] { return flag; }};
        trace.push_back("while at " + std::to_string(engine.clock().frameCount));
        co_await RealSecondsWait{1.0};
        trace.push_back("real at " + std::to_string(engine.clock().frameCount));
    };
    host.StartRoutine(routine());
    Frames(1, 0.02);
    EXPECT_THAT(trace, ElementsAre("end of frame 1"));
    // The wait for a fixed step began at the end of frame 1, after that frame's step, so it is met
    // in frame 2.
    Frames(1, 0.02);
    EXPECT_THAT(trace, ElementsAre("end of frame 1", "fixed inside"));
    Frames(2, 0.02);
    EXPECT_EQ(trace.size(), 2u);
    flag = true;
    Frames(1, 0.02);  // frame 5
    EXPECT_EQ(trace.back(), "until at 5");
    // The flag is still true in frame 6, which holds the while wait; clearing it lets the routine
    // go on in frame 7.
    Frames(1, 0.02);
    flag = false;
    Frames(1, 0.02);  // frame 7
    EXPECT_EQ(trace.back(), "while at 7");
    engine.clock().timeScale = 0;  // real time goes on
    // The real wait of 1.0 s began in frame 7. Nine frames of 0.1 s bring it to 0.9 s, and the
    // tenth, frame 17, completes it although scaled time stands still.
    Frames(9);
    EXPECT_EQ(trace.back(), "while at 7");
    Frames(1);
    EXPECT_EQ(trace.back(), "real at 17");
}

TEST_F(RoutineTest, ScaledWaitsStandStillAtTimeScaleZero) {
    host.StartRoutine(Steps(trace));
    engine.clock().timeScale = 0;
    Frames(50);
    // Two entries, not one: waiting for the next frame does not depend on scaled time, so only the
    // 0.25 s wait is held.
    EXPECT_EQ(trace.size(), 2u);
    engine.clock().timeScale = 1;
    Frames(3);
    EXPECT_EQ(trace.size(), 3u);
}

TEST_F(RoutineTest, UnknownWaitInstructionsWaitOneFrame) {
    struct Mine : ScaledSecondsWait {  // derived scaled waits are not recognised
        Mine() : ScaledSecondsWait(100) {}
    };
    struct MyReal : RealSecondsWait {  // derived real-time waits are
        MyReal() : RealSecondsWait(0.3) {}
    };
    auto routine = [&]() -> Routine {
        co_await Mine{};
        trace.push_back("mine " + std::to_string(engine.clock().frameCount));
        co_await MyReal{};
        trace.push_back("real " + std::to_string(engine.clock().frameCount));
    };
    host.StartRoutine(routine());
    // Had Mine been treated as its base type, it would have held for 100 s, not one frame.
    Frames(1);
    EXPECT_THAT(trace, ElementsAre("mine 1"));
    Frames(3);
    EXPECT_THAT(trace, ElementsAre("mine 1", "real 4"));
}

TEST_F(RoutineTest, NestedRoutinesAndWaitingOnAHandle) {
    auto inner = [&]() -> Routine {
        trace.push_back("inner begin");
        co_await NextFrame{};
        trace.push_back("inner end");
    };
    auto outer = [&]() -> Routine {
        co_await inner();
        trace.push_back("outer after inner");
    };
    // The nested routine also starts at once, so "inner begin" is in the trace before any frame
    // has run.
    RoutineHandle first = host.StartRoutine(outer());
    auto waiter = [&]() -> Routine {
        co_await first;
        trace.push_back("waiter " + std::to_string(engine.clock().frameCount));
    };
    host.StartRoutine(waiter());
    EXPECT_THAT(trace, ElementsAre("inner begin"));
    // One frame carries the whole chain: inner ends, outer goes on and ends, and the waiter on its
    // handle resumes in that same frame.
    Frames(1);
    EXPECT_THAT(trace, ElementsAre("inner begin", "inner end", "outer after inner", "waiter 1"));
}

TEST_F(RoutineTest, StopsWhenItsHostIsDeactivatedOrDestroyed) {
    RoutineHandle a = host.StartRoutine(Steps(trace));
    host.object().SetActive(false);
    // Deactivating the host ends the routine immediately, with no frame in between.
    EXPECT_TRUE(a.Done());
    Frames(10);
    EXPECT_THAT(trace, ElementsAre("begin"));

    engine.log().StartCapture();
    EXPECT_FALSE(host.StartRoutine(Steps(trace)).Valid());  // an inactive host cannot start one
    EXPECT_EQ(engine.log().TakeCaptured().size(), 1u);

    host.object().SetActive(true);
    RoutineHandle b = host.StartRoutine(Steps(trace));
    engine.Destroy(host.object());
    Frames(1);
    EXPECT_TRUE(b.Done());
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, StopFromInsideAndFromOutside) {
    RoutineHandle self;
    auto stopsItself = [&]() -> Routine {
        // This wait is needed: self is assigned only when StartRoutine returns, so the routine
        // must not use it before then.
        co_await NextFrame{};
        // A stop from inside does not cut the running code short. The routine goes on to its next
        // co_await and is not resumed from there.
        host.StopRoutine(self);
        trace.push_back("ran on to the next wait");
        co_await NextFrame{};
        trace.push_back("never");
    };
    self = host.StartRoutine(stopsItself());
    Frames(3);
    EXPECT_THAT(trace, ElementsAre("ran on to the next wait"));
    EXPECT_TRUE(self.Done());

    RoutineHandle other = host.StartRoutine(Steps(trace));
    host.StopAllRoutines();
    EXPECT_TRUE(other.Done());
}

TEST_F(RoutineTest, AFailingRoutineIsReportedAndEnds) {
    engine.log().StartCapture();
    auto fails = [&]() -> Routine {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    };
    auto outer = [&]() -> Routine {
        // The exception passes from the nested routine through this wait and ends outer too, yet
        // one line is logged, not one for each level.
        co_await fails();
        trace.push_back("never");
    };
    RoutineHandle h = host.StartRoutine(outer());
    Frames(1);
    EXPECT_TRUE(h.Done());
    EXPECT_TRUE(trace.empty());
    auto lines = engine.log().TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "A routine failed: boom");
}

TEST_F(RoutineTest, AFailingPredicateEndsItsRoutineWithOneLineAndTheOthersGoOn) {
    engine.log().StartCapture();
    // A temporary lambda will do here because it captures nothing; the trace comes in as a
    // parameter, and the coroutine keeps its parameters itself.
    RoutineHandle failing = host.StartRoutine([](std::vector<std::string>& t) -> Routine {
        co_await UntilWait{[]() -> bool { throw std::runtime_error("no such panel"); }};
        t.push_back("never");
    }(trace));
    RoutineHandle steps = host.StartRoutine(Steps(trace));
    Frames(1);
    EXPECT_TRUE(failing.Done());
    EXPECT_THAT(trace, ElementsAre("begin", "after next frame"));
    auto lines = engine.log().TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "A routine failed: no such panel");
    Frames(3);
    EXPECT_TRUE(steps.Done());
    EXPECT_EQ(engine.routines().Count(), 0u);
}

TEST_F(RoutineTest, APredicateMayStopItsOwnRoutineOrAnother) {
    RoutineHandle self, other;
    auto waits = [&](bool stopSelf) -> Routine {
        // The text makes the predicate large enough to live on the heap, where a use after its end is caught. (Made
        // before the co_await: g++ 12 frees a lambda's init-capture twice when the lambda is a temporary there.)
        std::function<bool()> stops = [&, stopSelf, text = std::string(64, 'x')] {
            host.StopRoutine(stopSelf ? self : other);
            // Returns true even after stopping its own routine, to show that the stop wins over a
            // condition that is met.
            return !text.empty();
        };
        co_await UntilWait{stops};
        trace.push_back(stopSelf ? "self went on" : "stopper went on");
    };
    self = host.StartRoutine(waits(true));
    other = host.StartRoutine(Steps(trace));
    RoutineHandle stopper = host.StartRoutine(waits(false));
    // In frame 1 self is stopped by its own predicate, then other passes its first wait, and then
    // the stopper's predicate stops other and lets the stopper go on. That start order gives the
    // trace expected below.
    Frames(2);
    EXPECT_TRUE(self.Done());
    EXPECT_TRUE(other.Done());
    EXPECT_TRUE(stopper.Done());
    EXPECT_THAT(trace, ElementsAre("begin", "after next frame", "stopper went on"));
}

}  // namespace
}  // namespace engine
