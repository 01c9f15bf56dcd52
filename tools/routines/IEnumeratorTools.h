#pragma once
// One-call ways to run code later without writing a routine: a delayed call, an endless loop with a kill switch and
// a progress timer. Each starts a routine on one shared host component and returns its handle at once; the routine
// has already run up to its first wait when the call returns.
#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

namespace CorvelTools {

class IEnumeratorTools : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "IEnumeratorTools";

    // Which time drives a timer, and what it suspends on between steps.
    enum class TimerIteration : int32_t {
        DeltaTime = 0,               // scaled frame time, steps at the end of each frame
        UnscaledDeltaTime = 1,       // real frame time, steps at the end of each frame
        FixedDeltaTime = 2,          // the fixed step length, steps at each fixed step
        FixedUnscaledDeltaTime = 3,  // the fixed step length in real time, steps at each fixed step
    };

    enum class CallOrder : int32_t {
        Before = 0,  // call, then wait
        After = 1,   // wait, then call
    };

    // Read afresh at every step of the loop, so a change made while it runs applies from its next step.
    struct InfiniteLoopOptions {
        CallOrder callOrder = CallOrder::Before;
        std::any waitType;                         // a wait instruction; anything else waits one frame
        std::function<bool()> killSwitchPredicate; // the loop ends when it returns true
        std::function<void()> onFinishCall;        // called once when the kill switch ends the loop
    };

    // Read afresh at every step of the timer.
    struct TimerOptions {
        TimerIteration timerIteration = TimerIteration::DeltaTime;
        std::function<void()> onFinishCall;  // called once after the last progress call
    };

    // The engine's host: the stored one while it is alive and active, else an active one found in the scene, else a
    // new one on its own scene object kept across scene loads.
    static IEnumeratorTools& Instance(engine::Engine& engine);

    // Each runs on the host of `engine` (components pass their engine()).
    // Calls `methodToCall` once, after `waitType` (a wait instruction; anything else, or nothing, is one frame).
    static engine::RoutineHandle DelayedCall(engine::Engine& engine, std::function<void()> methodToCall,
                                             std::any waitType = {});
    // Calls `methodToCall` once per wait until the kill switch holds; without one it runs as long as its host.
    static engine::RoutineHandle InfiniteLoop(engine::Engine& engine, std::function<void()> methodToCall,
                                              std::shared_ptr<InfiniteLoopOptions> options = nullptr);
    // Reports progress from 0 to exactly 1 over `duration` seconds: 0 inside this call, then once per step.
    // A duration that is not positive finishes at the first step.
    static engine::RoutineHandle Timer(engine::Engine& engine, float duration, std::function<void(float)> methodToCall,
                                       std::shared_ptr<TimerOptions> options = nullptr);

    // The routines behind the three operations.
    engine::Routine WaitDelayedCall(std::function<void()> methodToCall, std::any waitType);
    engine::Routine WaitInfiniteLoop(std::function<void()> methodToCall, std::shared_ptr<InfiniteLoopOptions> options);
    engine::Routine WaitTimer(float duration, std::function<void(float)> methodToCall,
                              std::shared_ptr<TimerOptions> options);

private:
    // The host each engine keeps.
    struct Statics {
        engine::Handle<IEnumeratorTools> instance;
    };
};

}  // namespace CorvelTools
