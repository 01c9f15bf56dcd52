#pragma once
// A frame event: something the frame event scheduler steps once per frame until the step says it is over.
#include "tools/events/FrameClock.h"

namespace CorvelTools {

class EventManagerTools;

class EventEntryBase {
public:
    virtual ~EventEntryBase() = default;

    // One step; true when the event is over and must be dropped.
    virtual bool OperateAndCheck() { return false; }
    // Called once, when the event is started.
    virtual void Initialize() {}

    // The built-in kinds, each in its own header.
    class DelayedPredicateCallEventEntry;
    class Timer_DeltaTimeEventEntry;

protected:
    // The clock copies of the scheduler the event was started on; null until it is started. They belong to that
    // scheduler's engine, and only that scheduler steps the event.
    const FrameClock* clock() const { return clock_; }

private:
    friend class EventManagerTools;
    const FrameClock* clock_ = nullptr;
};

}  // namespace CorvelTools
