#include "tools/events/DelayedPredicateCallEventEntry.h"

namespace CorvelTools {

bool EventEntryBase::DelayedPredicateCallEventEntry::OperateAndCheck() {
    // An unset predicate throws here, so the scheduler drops the event before anything is called.
    if (!waitUntil()) return false;
    methodToCall();
    return true;
}

}  // namespace CorvelTools
