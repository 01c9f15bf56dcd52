#include "tools/events/Timer_DeltaTimeEventEntry.h"


namespace CorvelTools {

bool EventEntryBase::Timer_DeltaTimeEventEntry::OperateAndCheck() {
    float d = eventTimeMode == EventTimeMode::Scaled ? clock().deltaTime : clock().unscaledDeltaTime;
    // A negative time scale would run the progress backwards; time that goes nowhere adds nothing.
    if (!(d > 0)) d = 0;
    // Dividing by a zero, negative or NaN duration would give a progress that never reaches 1, or NaN.
    if (duration > 0)
        t += d / duration;
    else
        t = 1;
    if (t >= 1) {
        methodToCall(1.0f);
        onFinishCall();
        return true;
    }
    methodToCall(t);
    return false;
}

}  // namespace CorvelTools
