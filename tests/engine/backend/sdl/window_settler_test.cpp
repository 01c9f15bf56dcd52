// When SDL's record of the window is put right: only once the screen has disagreed with it, holding still, for the
// patience a window manager is given; a full screen nobody made is withdrawn, a wrong windowed size is taken from the
// screen, and a window still changing on screen is a manager at work.
#include "engine/backend/sdl/WindowSettler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Vec2;
using engine::sdl::WindowSettler;
using Settle = WindowSettler::Settle;

// Nine tenths of kScreen each way (1080 * 0.9 = 972, 1920 * 0.9 = 1728), which leaves room between
// the two for the half-grown 1000 x 1800 window below.
constexpr Vec2 kWindow{972, 1728};
constexpr Vec2 kScreen{1080, 1920};
// The timelines are written in terms of this, so they follow a change of the patience. The growing
// window's steps stay in time order only while it is above 200 ms, since p + 100 must come before
// 2 * p - 100.
constexpr int kPatienceMs = static_cast<int>(
    std::chrono::duration_cast<std::chrono::milliseconds>(WindowSettler::kPatience).count());

struct Step {
    int ms;  // since the first step
    Vec2 recorded, onScreen;
    // Picks the cure once the patience is over: Withdraw when true, TakeScreenSize when false.
    bool fullscreen;
    Settle expected;
};

// Steps run in rising time against one settler, so each answer depends on the steps before it.
struct Timeline {
    const char* what;
    std::vector<Step> steps;
};

// The wait is counted from the step that last changed something. A size first seen at p - 100 is
// due at 2 * p - 100; after a settle at p, the step at p + 1 opens a new wait, so 2 * p still
// gives None and 2 * p + 1 settles.
TEST(WindowSettler, SettlesOnlyADisagreementThatHeldStillForItsPatience) {
    const int p = kPatienceMs;
    const Timeline timelines[] = {
        {"a window that agrees is never touched",
         {{0, kWindow, kWindow, false, Settle::None}, {10 * p, kWindow, kWindow, false, Settle::None}}},
        {"full screen asked for and never made is withdrawn after the patience, not before",
         {{0, kScreen, kWindow, true, Settle::None},
          {p - 1, kScreen, kWindow, true, Settle::None},
          {p, kScreen, kWindow, true, Settle::Withdraw}}},
        {"a manager that answers within the patience leaves nothing to settle",
         {{0, kScreen, kWindow, true, Settle::None},
          {p / 2, kScreen, kScreen, true, Settle::None},
          {3 * p, kScreen, kScreen, true, Settle::None}}},
        {"a window left larger than SDL records takes the screen's size",
         {{0, kWindow, kScreen, false, Settle::None}, {p, kWindow, kScreen, false, Settle::TakeScreenSize}}},
        {"a window still growing on screen is waited for until it holds still",
         {{0, kScreen, kWindow, true, Settle::None},
          {p - 100, kScreen, Vec2{1000, 1800}, true, Settle::None},
          {p + 100, kScreen, Vec2{1000, 1800}, true, Settle::None},
          {2 * p - 100, kScreen, Vec2{1000, 1800}, true, Settle::Withdraw}}},
        {"after an agreement the patience starts again",
         {{0, kScreen, kWindow, true, Settle::None},
          {p / 2, kWindow, kWindow, false, Settle::None},
          {p, kScreen, kWindow, true, Settle::None},
          {2 * p - 1, kScreen, kWindow, true, Settle::None},
          {2 * p, kScreen, kWindow, true, Settle::Withdraw}}},
        {"a settle that did not take is tried again only after another patience",
         {{0, kWindow, kScreen, false, Settle::None},
          {p, kWindow, kScreen, false, Settle::TakeScreenSize},
          {p + 1, kWindow, kScreen, false, Settle::None},
          {2 * p, kWindow, kScreen, false, Settle::None},
          {2 * p + 1, kWindow, kScreen, false, Settle::TakeScreenSize}}},
    };
    for (const Timeline& timeline : timelines) {
        // A fresh settler for each timeline, or a wait begun in one would carry into the next.
        WindowSettler settler;
        // Time is made up from a fixed start, so nothing sleeps and p - 1 can be told from p
        // exactly.
        const WindowSettler::Clock::time_point start{};
        for (const Step& step : timeline.steps)
            EXPECT_EQ(settler.Observe(step.recorded, step.onScreen, step.fullscreen,
                                      start + std::chrono::milliseconds(step.ms)),
                      step.expected)
                << timeline.what << ", at " << step.ms << " ms";
    }
}

}  // namespace
