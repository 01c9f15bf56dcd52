#pragma once
// Runs the resumable routines of every host: starts them, resumes them when their waits are over, and stops them with
// their hosts. The engine calls its phases at fixed points of the frame.
//
// The routines wait in one queue in the order they were started, and each phase resumes the due ones in that order.
// A routine's slot (what a phase reads and a resume writes) sits in a pool of one-cache-line entries, so a phase walks
// memory that lies together; a finished routine's slot is taken again by a later start, which still joins the queue
// at its end.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/log/LineSink.h"
#include "engine/routine/Routine.h"
#include "engine/routine/RoutineSlot.h"

namespace engine {

class RoutineScheduler {
public:

    explicit RoutineScheduler(const Clock& clock);
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine at once up to its first suspension, then keeps it until it ends or is stopped. `host` names the
    // component whose StopAllOf stops it.
    RoutineHandle Start(Routine routine, const Component* host);
    void Stop(const RoutineHandle& handle);
    void StopAllOf(const Component* host);

    // Phases of the frame. Routines started during a phase are looked at from the next phase on.
    void RunFixedStep();  // after each fixed step
    void RunDue();        // after the per-frame updates: frame, time, predicate and routine waits
    void RunEndOfFrame(); // after drawing

    // Routines that have neither ended nor been stopped.
    size_t Count() const { return live_; }
    // How long, in real seconds, a front end may go without a frame before one of the routines wants one: 0 when
    // one does now (it waits for a frame, a fixed step, a condition tested every frame, or its time has come), the
    // time left of the nearest timed wait, or infinity when only input or another thread's answer can resume any.
    double SecondsUntilDue() const;
    // Each live routine's host, the kind of wait it is in and how long until it wants a frame (as SecondsUntilDue
    // counts), in start order: what a developer looks at when the game does not rest.
    void ForEachWaiting(const std::function<void(const Component* host, WaitKind kind, double dueIn)>& visit) const;
    void SetErrorReporter(LineSink reporter) { report_ = std::move(reporter); }

private:
    template <class IsDue>
    void RunPhase(IsDue isDue);
    bool ConditionHolds(RoutineSlot& slot);
    double DueIn(const RoutineSlot& slot) const;
    void Resume(RoutineSlot& slot);
    void Finish(RoutineSlot& slot);
    void Report(const std::exception_ptr& error) const;
    void Stop(RoutineSlot& slot);
    RoutineSlot& TakeSlot();
    void Compact();

    const Clock& clock_;
    std::vector<RoutineSlot*> queue_;  // in start order; ended routines stay until the phase is over
    std::vector<std::unique_ptr<RoutineSlot[]>> blocks_;  // the pool: slots never move, so routines point at theirs
    std::vector<RoutineSlot*> free_;
    bool needsCompact_ = false;
    size_t live_ = 0;
    LineSink report_;
};

}  // namespace engine
