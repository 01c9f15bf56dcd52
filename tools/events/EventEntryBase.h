#pragma once
// A frame event: something the frame event scheduler steps once per frame until the step says it is over.
#include "tools/events/FrameClock.h"

namespace CorvelTools {

class EventManagerTools;

class EventEntryBase {
public:
    EventEntryBase() = default;
    virtual ~EventEntryBase() = default;

    // One step; true when the event is over and must be dropped.
    virtual bool OperateAndCheck() { return false; }
    // Called once, when the event is started.
    virtual void Initialize() {}

    // The built-in kinds, each in its own header.
    class DelayedPredicateCallEventEntry;
    class Timer_DeltaTimeEventEntry;

protected:
    // For the built-in timer alone: the scheduler steps it in place, without a virtual call per timer and frame.
    struct SteppedInPlace {};
    explicit EventEntryBase(SteppedInPlace) : steppedInPlace_(true) {}

    // The clock copies of the scheduler the event was started on, which belong to that scheduler's engine (only that
    // scheduler steps the event); a clock standing at 0 until it is started.
    const FrameClock& clock() const { return *clock_; }

private:
    friend class EventManagerTools;
    static constexpr FrameClock kNotStarted{};
    const FrameClock* clock_ = &kNotStarted;
    bool steppedInPlace_ = false;
};

}  // namespace CorvelTools
