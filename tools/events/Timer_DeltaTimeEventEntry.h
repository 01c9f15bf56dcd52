#pragma once
// A frame event that reports its progress, from just above 0 to exactly 1, over a duration, then calls its finish
// callback. The progress is advanced before it is reported, so the first report already carries one frame's worth.
#include <functional>

#include "tools/events/DoNothing.h"
#include "tools/events/EventEntryBase.h"
#include "tools/events/EventTimeMode.h"

namespace CorvelTools {

// The fields are declared in the order a step reads them, so that a step touches as little memory as it can. The
// scheduler steps timers in place (see EventEntryBase::SteppedInPlace), so a timer kind of one's own derives from
// EventEntryBase, not from this one.
class EventEntryBase::Timer_DeltaTimeEventEntry final : public EventEntryBase {
public:
    Timer_DeltaTimeEventEntry() : EventEntryBase(SteppedInPlace{}) {}

    // Seconds. A timer without a positive duration has nothing to wait for: its first step reports 1 and finishes.
    float duration = 0;
    EventTimeMode eventTimeMode = EventTimeMode::Scaled;

private:
    float t = 0;  // progress so far; never reset, so an entry is started once

public:
    std::function<void(float)> methodToCall = DoNothingProgressCall();
    std::function<void()> onFinishCall = DoNothingCall();

    bool OperateAndCheck() override { return Step(); }

private:
    friend class EventManagerTools;
    // One step, inline so the scheduler's pass runs it without a call.
    bool Step() {
        // The frame's time, never negative, as the scheduler worked it out for this timer's mode.
        const float d = clock().advance[eventTimeMode == EventTimeMode::Scaled ? 0 : 1];
        // Dividing by a zero, negative or NaN duration would give a progress that never reaches 1, or NaN.
        if (duration > 0) [[likely]]
            t += d / duration;
        else
            t = 1;
        if (t >= 1) [[unlikely]] {
            methodToCall(1.0f);
            onFinishCall();
            return true;
        }
        methodToCall(t);
        return false;
    }
};

using Timer_DeltaTimeEventEntry = EventEntryBase::Timer_DeltaTimeEventEntry;

}  // namespace CorvelTools
