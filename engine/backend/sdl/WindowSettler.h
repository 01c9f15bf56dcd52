#pragma once
// Tells when SDL's record of the window's size has to be put right. SDL records a full-screen change as made the
// moment it asks the window manager for it; a manager that refuses, or no manager at all, leaves the window as it
// was and SDL's record (which sizes the renderer's output) wrong for good. A manager that is merely slow answers
// within a moment, and one that resizes in steps keeps the size moving. So a disagreement that has held still for
// longer than a manager takes to answer is settled on the screen's size:
//
//   switch (settler.Observe(recorded, onScreen, fullscreen, now)) {
//       case Settle::Withdraw: /* leave full screen in SDL's record */ [[fallthrough]];
//       case Settle::TakeScreenSize: /* record the size on screen */ break;
//       case Settle::None: break;
//   }
#include <chrono>
#include <optional>

#include "engine/ui/Vec2.h"

namespace engine::sdl {

class WindowSettler {
public:
    using Clock = std::chrono::steady_clock;
    // Long enough for a window manager at work, short enough that the player sees the refusal settled at once.
    static constexpr Clock::duration kPatience = std::chrono::milliseconds(1000);

    enum class Settle {
        None,
        Withdraw,        // the full screen asked for was never made: leave it, then take the size on screen
        TakeScreenSize,  // the window's size is the one on screen
    };

    // `recorded` is SDL's size of the window and `onScreen` the windowing system's, both in window units;
    // `fullscreen` is whether SDL records it full screen. Called between frames; after a settle, the clock starts
    // again.
    Settle Observe(Vec2 recorded, Vec2 onScreen, bool fullscreen, Clock::time_point now);

private:
    struct Disagreement {
        Vec2 onScreen;
        Clock::time_point since;
    };
    std::optional<Disagreement> disagreement_;
};

}  // namespace engine::sdl
