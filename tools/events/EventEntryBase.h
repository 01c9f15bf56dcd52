#pragma once
// A frame event: something the frame event scheduler steps once per frame until the step says it is over.
namespace CorvelTools {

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
};

}  // namespace CorvelTools
