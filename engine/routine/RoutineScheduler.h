#pragma once
// Runs the resumable routines of every host: starts them, resumes them when their waits are over, and stops them with
// their hosts. The engine calls its phases at fixed points of the frame.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/routine/Routine.h"

namespace engine {

class RoutineScheduler {
public:
    using ErrorReporter = std::function<void(const std::string&)>;

    explicit RoutineScheduler(const Clock& clock) : clock_(clock) { waiting_.reserve(256); }
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first suspension, then keeps it until it ends or is stopped.
    RoutineHandle Start(Routine routine, Handle<Component> host, const Component* hostKey);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(const Component* host);

    // Phases of the frame.
    void RunFixedStep();  // after each fixed step
    void RunDue();        // after the per-frame updates: frame, time, predicate and routine waits
    void RunEndOfFrame(); // after drawing

    // Routines that have neither ended nor been stopped.
    size_t Count() const { return live_; }
    void SetErrorReporter(ErrorReporter reporter) { report_ = std::move(reporter); }

private:
    template <class IsDue>
    void RunPhase(IsDue isDue);
    void Resume(RoutineState& state);
    void Finish(RoutineState& state);
    void Compact();

    const Clock& clock_;
    std::vector<std::shared_ptr<RoutineState>> waiting_;
    uint64_t tick_ = 1;  // phase counter: a wait recorded in a phase is not due before the next phase
    bool needsCompact_ = false;
    size_t live_ = 0;
    ErrorReporter report_;
};

}  // namespace engine
