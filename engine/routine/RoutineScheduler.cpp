#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <exception>

namespace engine {

RoutineScheduler::~RoutineScheduler() {
    for (auto& state : waiting_) {
        state->done = true;
        state->top.Reset();
    }
}

RoutineHandle RoutineScheduler::Start(Routine routine, Handle<Component> host, const Component* hostKey) {
    if (!routine.Valid()) return {};
    auto state = std::make_shared<RoutineState>();
    state->host = std::move(host);
    state->hostKey = hostKey;
    state->scheduler = this;
    state->clock = &clock_;
    state->phaseTick = &tick_;
    state->top = std::move(routine);
    state->top.handle().promise().state = state.get();
    state->leaf = state->top.handle();
    waiting_.push_back(state);
    ++live_;
    Resume(*state);
    return RoutineHandle(state);
}

void RoutineScheduler::Resume(RoutineState& state) {
    state.kind = WaitKind::None;
    state.running = true;
    state.leaf.resume();
    state.running = false;
    if (state.stopped || state.top.Done()) Finish(state);
}

void RoutineScheduler::Finish(RoutineState& state) {
    if (!state.stopped && state.top.Valid()) {
        if (auto error = state.top.handle().promise().error) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                if (report_) report_(std::string("A routine failed: ") + e.what());
            } catch (...) {
                if (report_) report_("A routine failed with an unknown error");
            }
        }
    }
    state.done = true;
    state.kind = WaitKind::None;
    --live_;
    state.predicate = nullptr;
    state.awaited.reset();
    state.holdsCondition = false;
    state.top.Reset();
    needsCompact_ = true;
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    RoutineState* state = handle.state().get();
    if (!state || state->done) return;
    state->stopped = true;
    if (!state->running) Finish(*state);
}

void RoutineScheduler::StopAllOf(const Component* host) {
    for (size_t i = 0; i < waiting_.size(); ++i) {
        RoutineState& state = *waiting_[i];
        if (state.hostKey != host || state.done) continue;
        state.stopped = true;
        if (!state.running) Finish(state);
    }
}

template <class IsDue>
void RoutineScheduler::RunPhase(IsDue isDue) {
    const uint64_t phase = ++tick_;
    // Routines started during the phase are appended and looked at from the next phase on.
    const size_t count = waiting_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineState& state = *waiting_[i];
        // Ended, stopped and running routines wait for nothing (kind None). A host always stops its routines when it
        // goes inactive or away, so a waiting routine's host is alive.
        if (state.kind == WaitKind::None || state.requestTick >= phase) continue;
        if (isDue(state)) Resume(state);
    }
    ++tick_;
    if (needsCompact_) Compact();
}

void RoutineScheduler::RunFixedStep() {
    RunPhase([](const RoutineState& s) { return s.kind == WaitKind::FixedStep; });
}

void RoutineScheduler::RunEndOfFrame() {
    RunPhase([](const RoutineState& s) { return s.kind == WaitKind::EndOfFrame; });
}

void RoutineScheduler::RunDue() {
    const Clock& clock = clock_;
    RunPhase([&clock](RoutineState& s) {
        if (s.requestFrame >= clock.frameCount) return false;  // every frame-counted wait lasts at least one frame
        switch (s.kind) {
            case WaitKind::NextFrame: return true;
            case WaitKind::ScaledSeconds: return clock.time >= s.deadline;
            case WaitKind::RealSeconds: return clock.unscaledTime >= s.deadline;
            case WaitKind::Until: return !s.predicate || s.predicate();
            case WaitKind::While: return !s.predicate || !s.predicate();
            case WaitKind::Routine: return !s.awaited || s.awaited->done;
            default: return false;
        }
    });
}

void RoutineScheduler::Compact() {
    needsCompact_ = false;
    std::erase_if(waiting_, [](const std::shared_ptr<RoutineState>& s) { return s->done && !s->running; });
}

}  // namespace engine
