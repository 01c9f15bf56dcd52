#pragma once
// A frame event that calls its callback once, in the first frame in which its predicate holds.
#include <functional>

#include "tools/events/DoNothing.h"
#include "tools/events/EventEntryBase.h"

namespace CorvelTools {

class EventEntryBase::DelayedPredicateCallEventEntry : public EventEntryBase {
public:
    std::function<bool()> waitUntil;  // must be set: an event without one fails at its first step and is dropped
    std::function<void()> methodToCall = DoNothingCall();

    bool OperateAndCheck() override;
};

using DelayedPredicateCallEventEntry = EventEntryBase::DelayedPredicateCallEventEntry;

}  // namespace CorvelTools
