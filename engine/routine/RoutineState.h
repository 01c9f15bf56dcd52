#pragma once
// What a started routine keeps beyond its slot: the routine itself, whether it has ended (which the handles to it
// answer, even after the scheduler is gone), and what a predicate or routine wait holds on to.
#include <functional>
#include <memory>

#include "engine/routine/Routine.h"

namespace engine {

struct RoutineSlot;

struct RoutineState {
    bool done = false;
    RoutineSlot* slot = nullptr;  // while the routine is in the scheduler's queue
    Routine top;
    // Copies of what an Until, While or Routine wait looks at: the wait instruction itself may be gone by the time
    // the wait is checked. Released when the wait is over.
    std::function<bool()> predicate;
    std::shared_ptr<RoutineState> awaited;
};

}  // namespace engine
