/*
 * Turns what a routine awaits into awaiters and passes control between nested routines. All
 * routines nested in one started routine share its slot, whose leaf names the innermost one, the
 * one to resume next. Starting a child moves leaf down and finishing it moves leaf back up, each
 * by returning the next coroutine to run, so nesting does not grow the call stack.
 */
#include "engine/routine/Routine.h"

#include <typeinfo>

#include "engine/routine/RoutineState.h"

namespace engine {

bool RoutineHandle::Done() const { return !state_ || state_->done; }

void RecordWaitCondition(RoutineSlot& slot, const std::function<bool()>* predicate,
                         const std::shared_ptr<RoutineState>* awaited) {
    RoutineState& state = *slot.state;
    // A null argument leaves the value from an earlier wait in place, so the slot's kind tells
    // which one applies.
    if (predicate) state.predicate = *predicate;
    if (awaited) state.awaited = *awaited;
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& inner = child.promise();
    // The links must be set before the child runs, since its first wait writes through slot and
    // its end reads continuation.
    inner.continuation = parent;
    inner.slot = parent.promise().slot;
    inner.slot->leaf = child;
    return child;
}

void Routine::NestedAwaiter::await_resume() const {
    // An exception that escaped the child surfaces here, at the parent's co_await.
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.continuation) {
        // Without this, leaf would still name the finished child when the parent next waits.
        if (promise.slot) promise.slot->leaf = promise.continuation;
        return promise.continuation;
    }
    // The outermost routine has ended: it leaves its slot Running, which tells the scheduler so.
    return std::noop_coroutine();
}

namespace {

template <class Condition>
Routine::WaitAwaiter ConditionAwaiter(WaitKind kind, const Condition& wait) {
    // An events-only condition carries its real-time end as the deadline; one checked every frame
    // carries 0.
    const bool eventsOnly = !wait.wake.everyFrame;
    return Routine::WaitAwaiter(kind, eventsOnly ? wait.wake.atRealTime : 0, &wait.predicate, nullptr, eventsOnly);
}

}  // namespace

Routine::WaitAwaiter Routine::promise_type::await_transform(const WaitInstruction& wait) {
    // The kinds are recognised exactly, except real time, whose derived kinds count as real time too.
    const std::type_info& type = typeid(wait);
    if (type == typeid(EndOfFrameWait)) return WaitAwaiter(WaitKind::EndOfFrame);
    if (type == typeid(FixedStepWait)) return WaitAwaiter(WaitKind::FixedStep);
    if (type == typeid(ScaledSecondsWait)) return WaitAwaiter(WaitKind::ScaledSeconds, static_cast<const ScaledSecondsWait&>(wait).seconds);
    if (auto* real = dynamic_cast<const RealSecondsWait*>(&wait)) return WaitAwaiter(WaitKind::RealSeconds, real->seconds);
    if (type == typeid(UntilWait)) return ConditionAwaiter(WaitKind::Until, static_cast<const UntilWait&>(wait));
    if (type == typeid(WhileWait)) return ConditionAwaiter(WaitKind::While, static_cast<const WhileWait&>(wait));
    // Any other kind waits one frame, including classes derived from the exactly matched ones.
    return WaitAwaiter(WaitKind::NextFrame);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
    // Points at the handle's own member, as state() returns a reference. An empty handle still
    // gives a non-null pointer, so a null state is recorded.
    return WaitAwaiter(WaitKind::Routine, 0, nullptr, &other.state());
}

}  // namespace engine
