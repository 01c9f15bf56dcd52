#pragma once
// A frame event that reports its progress, from just above 0 to exactly 1, over a duration, then calls its finish
// callback. The progress is advanced before it is reported, so the first report already carries one frame's worth.
#include <functional>

#include "tools/events/DoNothing.h"
#include "tools/events/EventEntryBase.h"
#include "tools/events/EventTimeMode.h"

namespace CorvelTools {

// The fields are declared in the order a step reads them, so that a step touches as little memory as it can.
class EventEntryBase::Timer_DeltaTimeEventEntry : public EventEntryBase {
public:
    // Seconds. A timer without a positive duration has nothing to wait for: its first step reports 1 and finishes.
    float duration = 0;
    EventTimeMode eventTimeMode = EventTimeMode::Scaled;

private:
    float t = 0;  // progress so far; never reset, so an entry is started once

public:
    std::function<void(float)> methodToCall = DoNothingProgressCall();
    std::function<void()> onFinishCall = DoNothingCall();

    bool OperateAndCheck() override;
};

using Timer_DeltaTimeEventEntry = EventEntryBase::Timer_DeltaTimeEventEntry;

}  // namespace CorvelTools
