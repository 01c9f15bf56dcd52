/*
 * Drives the event scheduler through real engine frames and checks when each entry is stepped, in
 * what order, and when it is dropped. StartEvent hands an entry to the engine's scheduler, which
 * steps its entries once per frame, newest first, and lets go of those that finish or throw. The
 * tests watch this from inside the entries: their callbacks write into the fixture's `progress`
 * and `calls`, and EntriesCount tells how many are left. The later tests turn to the scheduler
 * itself: its clock fields, its life across scene loads and destruction, and its separation from
 * that of another engine.
 */
#include "tools/events/EventManagerTools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/tools/support/FrameProbe.h"
#include "tools/events/DelayedPredicateCallEventEntry.h"
#include "tools/events/Timer_DeltaTimeEventEntry.h"

namespace CorvelTools {
namespace {

using ::testing::ElementsAre;
using ::testing::FloatEq;
using ::testing::IsEmpty;

class EventManagerToolsTest : public ::testing::Test {
protected:
    // Lets the tests of failing entries check that nothing was logged about them.
    EventManagerToolsTest() { engine.log().StartCapture(); }

    // A timer that records its progress and its finish into `calls`.
    std::shared_ptr<Timer_DeltaTimeEventEntry> RecordingTimer(float duration, EventTimeMode mode = EventTimeMode::Scaled) {
        // The callbacks write into the fixture's own vectors, so two recording timers in one test
        // would mix their values. The time scale test therefore gives its second timer a vector of
        // its own.
        auto timer = std::make_shared<Timer_DeltaTimeEventEntry>();
        timer->duration = duration;
        timer->eventTimeMode = mode;
        timer->methodToCall = [this](float p) { progress.push_back(p); };
        timer->onFinishCall = [this] { calls.push_back("finish"); };
        return timer;
    }

    // A predicate event that never fires and records each time it is stepped.
    std::shared_ptr<DelayedPredicateCallEventEntry> Marker(std::string name) {
        auto entry = std::make_shared<DelayedPredicateCallEventEntry>();
        // `name` is captured by copy because the predicate runs in later frames, when the
        // parameter is long gone. Returning false keeps the entry alive, so a marker shows up in
        // `calls` once for each pass that steps it.
        entry->waitUntil = [this, name] {
            calls.push_back(name);
            return false;
        };
        return entry;
    }

    engine::Engine engine;
    std::vector<float> progress;
    std::vector<std::string> calls;
};

TEST_F(EventManagerToolsTest, TimerReportsQuartersThenExactlyOneAndFinishes) {
    EventManagerTools::StartEvent(engine, RecordingTimer(0.4f));
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 1);
    // Each frame adds 0.1 / 0.4 = 0.25. The sums of rounded floats are compared with FloatEq, but
    // the final value must be 1 to the last bit, so that a callback can rely on reaching its end
    // state.
    for (int frame = 0; frame < 3; ++frame) engine.RunFrame(0.1);
    EXPECT_THAT(progress, ElementsAre(FloatEq(0.25f), FloatEq(0.5f), FloatEq(0.75f)));
    EXPECT_THAT(calls, IsEmpty());

    engine.RunFrame(0.1);
    ASSERT_EQ(progress.size(), 4u);
    EXPECT_EQ(progress.back(), 1.0f);  // exactly 1, not the overshoot
    EXPECT_THAT(calls, ElementsAre("finish"));
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 0);

    engine.RunFrame(0.1);
    EXPECT_EQ(progress.size(), 4u);  // dropped
}

TEST_F(EventManagerToolsTest, FirstFrameLongerThanDurationReportsOneAndFinishesAtOnce) {
    EventManagerTools::StartEvent(engine, RecordingTimer(0.1f));
    // The raw progress would be 0.5 / 0.1 = 5. It is cut to 1, and the last report and the finish
    // come in the same pass.
    engine.RunFrame(0.5);
    EXPECT_THAT(progress, ElementsAre(1.0f));
    EXPECT_THAT(calls, ElementsAre("finish"));
}

TEST_F(EventManagerToolsTest, TimeScaleZeroHoldsScaledTimersAndNotUnscaledOnes) {
    std::vector<float> unscaled;
    auto scaledTimer = RecordingTimer(1.0f, EventTimeMode::Scaled);
    auto unscaledTimer = std::make_shared<Timer_DeltaTimeEventEntry>();
    unscaledTimer->eventTimeMode = EventTimeMode::Unscaled;
    unscaledTimer->duration = 1.0f;
    unscaledTimer->methodToCall = [&](float p) { unscaled.push_back(p); };

    EventManagerTools::StartEvent(engine, scaledTimer);
    EventManagerTools::StartEvent(engine, unscaledTimer);
    engine.RunFrame(0.25);
    // Set after one frame, so both timers stand at 0.25. From here the scaled one gains 0 per
    // frame and the unscaled one still 0.25, reaching 1 in the fourth frame.
    engine.clock().timeScale = 0;
    for (int frame = 0; frame < 3; ++frame) engine.RunFrame(0.25);

    // Called in every pass, with the value it had when the time stopped.
    EXPECT_THAT(progress, ElementsAre(0.25f, 0.25f, 0.25f, 0.25f));
    EXPECT_THAT(unscaled, ElementsAre(0.25f, 0.5f, 0.75f, 1.0f));
    EXPECT_THAT(calls, IsEmpty());
    // The held timer is the one left; it has not finished, since only time can end it.
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 1);
}

TEST_F(EventManagerToolsTest, TimerWithoutPositiveDurationReportsOneAtItsFirstStep) {
    // NaN is listed because every comparison with it is false: a test for `duration <= 0` alone
    // would let it through, and the progress would then never reach 1.
    const float durations[] = {0.0f, -0.5f, std::numeric_limits<float>::quiet_NaN()};
    const double timeScales[] = {1.0, 0.0};  // 0 makes the step 0/0 for a zero duration
    for (EventTimeMode mode : {EventTimeMode::Scaled, EventTimeMode::Unscaled}) {
        for (double scale : timeScales) {
            for (float duration : durations) {
                SCOPED_TRACE("duration " + std::to_string(duration) + ", scale " + std::to_string(scale) + ", mode " +
                             std::to_string(static_cast<int>(mode)));
                // The same fixture serves all 12 combinations, so each must start with empty
                // records. The count of 0 at the end of each round shows that no timer is carried
                // into the next.
                progress.clear();
                calls.clear();
                engine.clock().timeScale = scale;
                EventManagerTools::StartEvent(engine, RecordingTimer(duration, mode));
                engine.RunFrame(0.1);
                EXPECT_THAT(progress, ElementsAre(1.0f));
                EXPECT_THAT(calls, ElementsAre("finish"));
                EXPECT_EQ(EventManagerTools::EntriesCount(engine), 0);
            }
        }
    }
}

TEST_F(EventManagerToolsTest, NegativeTimeScaleNeverRunsProgressBackwards) {
    EventManagerTools::StartEvent(engine, RecordingTimer(1.0f));
    engine.RunFrame(0.25);
    engine.clock().timeScale = -1;
    engine.RunFrame(0.25);
    engine.RunFrame(0.25);
    // Adding the negative steps would give 0 and then -0.25. The value holds at 0.25 instead, and
    // the callback is still called in each pass.
    EXPECT_THAT(progress, ElementsAre(0.25f, 0.25f, 0.25f));
}

TEST_F(EventManagerToolsTest, PredicateEventCallsOnceInFirstPassThatHolds) {
    int evaluations = 0;
    int fired = 0;
    auto entry = std::make_shared<DelayedPredicateCallEventEntry>();
    // Counts its own calls and holds from the third on, so the test can tell a late call from an
    // evaluation too many.
    entry->waitUntil = [&] { return ++evaluations >= 3; };
    entry->methodToCall = [&] { ++fired; };
    EventManagerTools::StartEvent(engine, entry);

    engine.RunFrame(0.1);
    engine.RunFrame(0.1);
    EXPECT_EQ(fired, 0);
    engine.RunFrame(0.1);
    EXPECT_EQ(fired, 1);
    engine.RunFrame(0.1);
    EXPECT_EQ(evaluations, 3);  // once per pass, and not after it fired
    EXPECT_EQ(fired, 1);

    // A predicate that holds from the start fires in the first pass after StartEvent, with no
    // frame of delay.
    auto ready = std::make_shared<DelayedPredicateCallEventEntry>();
    ready->waitUntil = [] { return true; };
    ready->methodToCall = [&] { ++fired; };
    EventManagerTools::StartEvent(engine, ready);
    engine.RunFrame(0.1);
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 0);
}

TEST_F(EventManagerToolsTest, FreshEntriesRunOnTheirDefaults) {
    // Predicate event without a predicate: fails at its first step, is dropped, calls nothing.
    auto noPredicate = std::make_shared<DelayedPredicateCallEventEntry>();
    // Would leave a trace in `calls` if a missing predicate were taken as one that holds.
    noPredicate->methodToCall = [&] { calls.push_back("called"); };
    EventManagerTools::StartEvent(engine, noPredicate);
    // Timer without callbacks: runs on the shared do-nothing ones.
    auto bareTimer = std::make_shared<Timer_DeltaTimeEventEntry>();
    bareTimer->duration = 0.2f;
    EventManagerTools::StartEvent(engine, bareTimer);

    engine.RunFrame(0.1);
    EXPECT_THAT(calls, IsEmpty());
    // The entry without a predicate has gone after one pass; the one left is the timer, halfway
    // through its 0.2 s.
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 1);
    engine.RunFrame(0.1);
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 0);
    EXPECT_THAT(engine.log().captured(), IsEmpty());
}

TEST_F(EventManagerToolsTest, NewestEntryIsSteppedFirst) {
    EventManagerTools::StartEvent(engine, Marker("A"));
    EventManagerTools::StartEvent(engine, Marker("B"));
    EventManagerTools::StartEvent(engine, Marker("C"));
    engine.RunFrame(0.1);
    engine.RunFrame(0.1);
    // Two passes in the same order: stepping the entries does not rearrange them.
    EXPECT_THAT(calls, ElementsAre("C", "B", "A", "C", "B", "A"));
}

TEST_F(EventManagerToolsTest, EntryStartedInsideACallbackStepsFromTheNextPass) {
    auto starter = std::make_shared<DelayedPredicateCallEventEntry>();
    starter->waitUntil = [] { return true; };
    // Runs in the middle of a pass. The new marker must wait for the next one, and as the newest
    // entry it is then stepped ahead of "old".
    starter->methodToCall = [this] {
        calls.push_back("starter");
        EventManagerTools::StartEvent(engine, Marker("late"));
    };
    EventManagerTools::StartEvent(engine, Marker("old"));
    EventManagerTools::StartEvent(engine, starter);

    engine.RunFrame(0.1);
    EXPECT_THAT(calls, ElementsAre("starter", "old"));
    engine.RunFrame(0.1);
    EXPECT_THAT(calls, ElementsAre("starter", "old", "late", "old"));
}

TEST_F(EventManagerToolsTest, ManyEntriesStartedMidPassDoNotDisturbTheWalk) {
    // Enough new entries to make the list grow while a finished entry is being removed.
    auto starter = std::make_shared<DelayedPredicateCallEventEntry>();
    starter->waitUntil = [] { return true; };
    starter->methodToCall = [this] {
        // These entries have no predicate, so each fails at its first step. That makes the next
        // pass remove 300 entries in one walk, a second strain on the list.
        for (int i = 0; i < 300; ++i) EventManagerTools::StartEvent(engine, std::make_shared<DelayedPredicateCallEventEntry>());
        EventManagerTools::StartEvent(engine, Marker("new"));
    };
    EventManagerTools::StartEvent(engine, Marker("first"));
    EventManagerTools::StartEvent(engine, starter);
    // Placed after the starter, so the starter sits between two markers and its removal must
    // neither skip "first" nor step "last" twice.
    EventManagerTools::StartEvent(engine, Marker("last"));

    engine.RunFrame(0.1);
    EXPECT_THAT(calls, ElementsAre("last", "first"));
    // 300 entries without a predicate, "new", "first" and "last"; the starter has fired and is no
    // longer counted.
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 303);
    calls.clear();
    engine.RunFrame(0.1);  // the 300 without a predicate fail and go
    EXPECT_THAT(calls, ElementsAre("new", "last", "first"));
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 3);
}

TEST_F(EventManagerToolsTest, FailingEntryIsDroppedQuietlyAndTheRestStillStep) {
    struct Throwing : EventEntryBase {
        bool OperateAndCheck() override { throw std::runtime_error("broken entry"); }
    };
    auto timerWithBadCallback = RecordingTimer(1.0f);
    // An int is not a std::exception, so a handler for that type alone would let it escape and end
    // the pass before "oldest" is stepped.
    timerWithBadCallback->methodToCall = [](float) { throw 42; };  // not even an exception type

    EventManagerTools::StartEvent(engine, Marker("oldest"));
    EventManagerTools::StartEvent(engine, timerWithBadCallback);
    // The two failing entries are neighbours between two markers, so the walk has to survive two
    // removals in a row.
    EventManagerTools::StartEvent(engine, std::make_shared<Throwing>());
    EventManagerTools::StartEvent(engine, Marker("newest"));

    engine.RunFrame(0.1);
    EXPECT_THAT(calls, ElementsAre("newest", "oldest"));
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 2);
    engine.RunFrame(0.1);
    EXPECT_THAT(calls, ElementsAre("newest", "oldest", "newest", "oldest"));
    EXPECT_THAT(engine.log().captured(), IsEmpty());
}

TEST_F(EventManagerToolsTest, StartInitializesOnceAndRejectsNull) {
    struct Counting : EventEntryBase {
        // A pointer to the test's own counter, because the entry is handed over and dropped after
        // its first step, when it could no longer be asked.
        int* initialized;
        explicit Counting(int* counter) : initialized(counter) {}
        void Initialize() override { ++*initialized; }
        bool OperateAndCheck() override { return true; }
    };
    const size_t rootsBefore = engine.roots().size();
    // The null check has to come before the scheduler is fetched, since fetching it creates its
    // object and would add a root.
    EXPECT_THROW(EventManagerTools::StartEvent(engine, nullptr), std::invalid_argument);
    EXPECT_EQ(engine.roots().size(), rootsBefore);  // no scheduler made for it

    int initialized = 0;
    EventManagerTools::StartEvent(engine, std::make_shared<Counting>(&initialized));
    // Already 1 before any frame: Initialize runs inside StartEvent, not at the first step.
    EXPECT_EQ(initialized, 1);
    engine.RunFrame(0.1);
    engine.RunFrame(0.1);
    EXPECT_EQ(initialized, 1);
}

TEST_F(EventManagerToolsTest, ClockFieldsAreZeroUntilTheFirstPassThenFollowTheEngine) {
    engine.clock().timeScale = 0.5;
    engine.RunFrame(0.2);  // a frame before the scheduler exists
    // Creating the scheduler does not fill in its clock fields. They are set in its own pass, so
    // they read 0 although the engine's clock has already moved on.
    EventManagerTools& scheduler = EventManagerTools::Instance(engine);
    EXPECT_EQ(scheduler.object().name(), "EventManagerTools");
    EXPECT_EQ(EventManagerTools::Static(engine).time, 0.0f);
    EXPECT_EQ(EventManagerTools::Static(engine).timeScale, 0.0f);
    EXPECT_EQ(EventManagerTools::Static(engine).deltaTime, 0.0f);
    EXPECT_EQ(EventManagerTools::Static(engine).unscaledDeltaTime, 0.0f);

    engine.RunFrame(0.1);
    // The engine's whole scaled time, including the frame before the scheduler existed: 0.2 * 0.5
    // + 0.1 * 0.5 = 0.15.
    EXPECT_FLOAT_EQ(EventManagerTools::Static(engine).time, 0.15f);
    EXPECT_FLOAT_EQ(EventManagerTools::Static(engine).timeScale, 0.5f);
    EXPECT_FLOAT_EQ(EventManagerTools::Static(engine).deltaTime, 0.05f);
    EXPECT_FLOAT_EQ(EventManagerTools::Static(engine).unscaledDeltaTime, 0.1f);
}

TEST_F(EventManagerToolsTest, InstanceIsOneSchedulerKeptAcrossSceneLoads) {
    engine.SetSceneBuilder(2, [](int, std::string*) {
        return std::function<void(engine::Engine&)>([](engine::Engine& e) { e.CreateObject("Level"); });
    });
    ASSERT_TRUE(engine.LoadScene(0));
    EventManagerTools& scheduler = EventManagerTools::Instance(engine);
    EXPECT_EQ(&EventManagerTools::Instance(engine), &scheduler);
    // The timer needs four frames of 0.1 s, and the two scene loads fall after the first and the
    // second. Progress without a gap or a restart shows that the entries survive along with the
    // scheduler.
    EventManagerTools::StartEvent(engine, RecordingTimer(0.4f));
    engine.RunFrame(0.1);

    ASSERT_TRUE(engine.LoadScene(1));  // between frames
    auto loadInFrame = std::make_shared<DelayedPredicateCallEventEntry>();
    loadInFrame->waitUntil = [] { return true; };
    // Called from within the scheduler's own pass, the harder case: the scene changes while the
    // scheduler is at work in the same frame.
    loadInFrame->methodToCall = [this] { engine.LoadScene(0); };  // at the end of this frame
    EventManagerTools::StartEvent(engine, loadInFrame);
    engine.RunFrame(0.1);
    engine.RunFrame(0.1);
    engine.RunFrame(0.1);

    EXPECT_EQ(&EventManagerTools::Instance(engine), &scheduler);
    EXPECT_EQ(scheduler.object().name(), "EventManagerTools");
    EXPECT_TRUE(scheduler.object().keptAcrossSceneLoads());
    EXPECT_THAT(progress, ElementsAre(FloatEq(0.25f), FloatEq(0.5f), FloatEq(0.75f), 1.0f));
    EXPECT_THAT(calls, ElementsAre("finish"));
}

TEST_F(EventManagerToolsTest, InstanceNeverAdoptsASchedulerPlacedInTheScene) {
    // Made first, so a lookup that took any scheduler it found in the scene would return this one.
    // It would then be lost at the next scene load, as nothing marks it to be kept.
    EventManagerTools& placed = engine.CreateObject("Placed").AddComponent<EventManagerTools>();
    EventManagerTools& scheduler = EventManagerTools::Instance(engine);
    EXPECT_NE(&scheduler, &placed);
    EXPECT_EQ(scheduler.object().name(), "EventManagerTools");
    EXPECT_TRUE(scheduler.object().keptAcrossSceneLoads());
}

TEST_F(EventManagerToolsTest, DestroyedSchedulerIsReplacedWithAnEmptyOne) {
    EventManagerTools::StartEvent(engine, Marker("lost"));
    EventManagerTools::StartEvent(engine, Marker("lost too"));
    EventManagerTools* first = &EventManagerTools::Instance(engine);
    // Goes through the object, which takes the component and its entries with it. `first` must not
    // be used after the next frame.
    engine.Destroy(first->object());
    engine.RunFrame(0.1);  // the destruction happens at the end of this frame
    calls.clear();

    EventManagerTools::StartEvent(engine, Marker("fresh"));
    // 1 and not 3: the two lost entries went with their scheduler, and the count starts afresh
    // with the new one.
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 1);  // not the old scheduler's count
    engine.RunFrame(0.1);
    engine.RunFrame(0.1);
    EXPECT_THAT(calls, ElementsAre("fresh", "fresh"));
}

TEST_F(EventManagerToolsTest, SchedulerDestroyedDuringItsOwnPassHandsOverCleanly) {
    // A callback destroys the scheduler and starts an event: the event must go to a new scheduler, and the old
    // pass must not disturb the new scheduler's count.
    auto wrecker = std::make_shared<DelayedPredicateCallEventEntry>();
    wrecker->waitUntil = [] { return true; };
    wrecker->methodToCall = [this] {
        // The object lives on until the end of the frame, yet from here Instance must no longer
        // return it, or the two events below would be lost with it.
        engine.Destroy(EventManagerTools::Instance(engine).object());
        EventManagerTools::StartEvent(engine, Marker("after"));
        EventManagerTools::StartEvent(engine, Marker("after too"));
    };
    EventManagerTools::StartEvent(engine, Marker("before"));
    // Newest, so it is stepped before "before", and the old pass still has an entry to go when its
    // scheduler is destroyed.
    EventManagerTools::StartEvent(engine, wrecker);
    engine.RunFrame(0.1);
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 2);
    engine.RunFrame(0.1);
    // The old pass finishes its walk with "before", and the new scheduler makes its first pass in
    // the second frame, newest entry first.
    EXPECT_THAT(calls, ElementsAre("before", "after too", "after"));
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 2);
    // The one root is the new scheduler's object; the old one is gone, and no third was made.
    EXPECT_EQ(engine.roots().size(), 1u);
}

TEST_F(EventManagerToolsTest, EachEngineHasItsOwnSchedulerAndClock) {
    engine::Engine other;
    // Makes an entry that stays alive and counts its steps in the given variable, so each engine's
    // passes can be counted apart.
    auto stepped = [](int& steps) {
        auto entry = std::make_shared<DelayedPredicateCallEventEntry>();
        entry->waitUntil = [&steps] {
            ++steps;
            return false;
        };
        return entry;
    };
    int here = 0, there = 0;
    EventManagerTools::StartEvent(engine, stepped(here));
    EventManagerTools::StartEvent(other, stepped(there));
    EventManagerTools::StartEvent(other, RecordingTimer(1.0f));
    EXPECT_NE(&EventManagerTools::Instance(engine), &EventManagerTools::Instance(other));
    EXPECT_EQ(&EventManagerTools::Instance(other).engine(), &other);

    // The engines run different numbers of frames of different lengths, so any state shared
    // between their schedulers would show in the counts or the clocks.
    engine.RunFrame(0.1);
    other.RunFrame(0.25);
    other.RunFrame(0.25);
    EXPECT_EQ(here, 1);
    EXPECT_EQ(there, 2);
    EXPECT_EQ(EventManagerTools::EntriesCount(engine), 1);
    EXPECT_EQ(EventManagerTools::EntriesCount(other), 2);
    EXPECT_FLOAT_EQ(EventManagerTools::Static(engine).deltaTime, 0.1f);
    EXPECT_FLOAT_EQ(EventManagerTools::Static(other).time, 0.5f);
    // The timer ran on its own engine's frames: two quarters, not three steps of mixed lengths.
    EXPECT_THAT(progress, ElementsAre(FloatEq(0.25f), FloatEq(0.5f)));
}

}  // namespace
}  // namespace CorvelTools
