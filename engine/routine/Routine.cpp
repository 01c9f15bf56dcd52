#include "engine/routine/Routine.h"

#include <typeinfo>

#include "engine/routine/RoutineScheduler.h"

namespace engine {

bool RoutineHandle::Done() const { return !state_ || state_->done; }

void RecordWaitCondition(RoutineState& state, const std::function<bool()>* predicate,
                         const std::shared_ptr<RoutineState>* awaited) {
    if (predicate)
        state.predicate = *predicate;
    else
        state.predicate = nullptr;
    if (awaited)
        state.awaited = *awaited;
    else
        state.awaited.reset();
    state.holdsCondition = state.predicate != nullptr || state.awaited != nullptr;
}

std::coroutine_handle<> Routine::NestedAwaiter::await_suspend(Handle parent) noexcept {
    promise_type& inner = child.promise();
    inner.continuation = parent;
    inner.state = parent.promise().state;
    inner.state->leaf = child;
    return child;
}

void Routine::NestedAwaiter::await_resume() const {
    if (child && child.promise().error) std::rethrow_exception(child.promise().error);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle finished) noexcept {
    promise_type& promise = finished.promise();
    if (promise.continuation) {
        if (promise.state) promise.state->leaf = promise.continuation;
        return promise.continuation;
    }
    return std::noop_coroutine();
}

Routine::WaitAwaiter Routine::promise_type::await_transform(const WaitInstruction& wait) {
    // The kinds are recognised exactly, except real time, whose derived kinds count as real time too.
    const std::type_info& type = typeid(wait);
    if (type == typeid(EndOfFrameWait)) return WaitAwaiter(WaitKind::EndOfFrame);
    if (type == typeid(FixedStepWait)) return WaitAwaiter(WaitKind::FixedStep);
    if (type == typeid(ScaledSecondsWait)) return WaitAwaiter(WaitKind::ScaledSeconds, static_cast<const ScaledSecondsWait&>(wait).seconds);
    if (auto* real = dynamic_cast<const RealSecondsWait*>(&wait)) return WaitAwaiter(WaitKind::RealSeconds, real->seconds);
    if (type == typeid(UntilWait)) return WaitAwaiter(WaitKind::Until, 0, &static_cast<const UntilWait&>(wait).predicate);
    if (type == typeid(WhileWait)) return WaitAwaiter(WaitKind::While, 0, &static_cast<const WhileWait&>(wait).predicate);
    return WaitAwaiter(WaitKind::NextFrame);
}

Routine::WaitAwaiter Routine::promise_type::await_transform(const RoutineHandle& other) {
    return WaitAwaiter(WaitKind::Routine, 0, nullptr, &other.state());
}

}  // namespace engine
