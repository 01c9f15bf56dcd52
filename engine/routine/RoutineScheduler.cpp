#include "engine/routine/RoutineScheduler.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/routine/RoutineState.h"

namespace engine {
namespace {

// Slots come in blocks of this many; a block is never given back while the scheduler lives.
constexpr size_t kSlotsPerBlock = 64;

}  // namespace

RoutineScheduler::RoutineScheduler(const Clock& clock) : clock_(clock) {
    queue_.reserve(256);
    free_.reserve(256);
}

RoutineScheduler::~RoutineScheduler() {
    for (RoutineSlot* slot : queue_) {
        if (!slot->state) continue;
        RoutineState& state = *slot->state;
        state.done = true;
        state.slot = nullptr;
        state.top.Reset();
    }
}

RoutineSlot& RoutineScheduler::TakeSlot() {
    if (free_.empty()) {
        blocks_.push_back(std::make_unique<RoutineSlot[]>(kSlotsPerBlock));
        RoutineSlot* block = blocks_.back().get();
        // Handed out from the block's start, so routines started together lie together.
        for (size_t i = kSlotsPerBlock; i-- > 0;) free_.push_back(block + i);
    }
    RoutineSlot* slot = free_.back();
    free_.pop_back();
    return *slot;
}

RoutineHandle RoutineScheduler::Start(Routine routine, const Component* host) {
    if (!routine.Valid()) return {};
    auto state = std::make_shared<RoutineState>();
    RoutineSlot& slot = TakeSlot();
    slot.leaf = routine.handle();
    slot.deadline = 0;
    slot.requestFrame = 0;
    slot.host = host;
    slot.state = state;
    slot.kind = WaitKind::None;
    slot.stopRequested = false;
    routine.handle().promise().slot = &slot;
    state->slot = &slot;
    state->top = std::move(routine);
    queue_.push_back(&slot);
    ++live_;
    Resume(slot);
    return RoutineHandle(std::move(state));
}

void RoutineScheduler::Resume(RoutineSlot& slot) {
    slot.kind = WaitKind::Running;
    slot.leaf.resume();
    // The routine wrote the kind of wait it suspended on; the rest of the wait is what the clock says now.
    const WaitKind kind = slot.kind;
    if (kind > WaitKind::Running && !slot.stopRequested) [[likely]] {
        slot.requestFrame = clock_.frameCount;
        if (kind == WaitKind::ScaledSeconds)
            slot.deadline += clock_.time;
        else if (kind == WaitKind::RealSeconds)
            slot.deadline += clock_.unscaledTime;
        return;
    }
    Finish(slot);  // still Running: it ran to its end
}

void RoutineScheduler::Report(const std::exception_ptr& error) const {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        if (report_) report_(std::string("A routine failed: ") + e.what());
    } catch (...) {
        if (report_) report_("A routine failed with an unknown error");
    }
}

void RoutineScheduler::Finish(RoutineSlot& slot) {
    RoutineState& state = *slot.state;
    if (!slot.stopRequested && state.top.Valid()) {
        if (const std::exception_ptr& error = state.top.handle().promise().error) Report(error);
    }
    slot.kind = WaitKind::None;
    state.done = true;
    --live_;
    needsCompact_ = true;
    state.predicate = nullptr;
    state.awaited.reset();
    // Last: the routine's locals are destroyed here, and their destructors may start or stop routines.
    state.top.Reset();
}

void RoutineScheduler::Stop(RoutineSlot& slot) {
    if (slot.kind == WaitKind::None) return;
    slot.stopRequested = true;
    if (slot.kind != WaitKind::Running) Finish(slot);
}

void RoutineScheduler::Stop(const RoutineHandle& handle) {
    RoutineState* state = handle.state().get();
    if (state && !state->done && state->slot) Stop(*state->slot);
}

void RoutineScheduler::StopAllOf(const Component* host) {
    // By index: stopping one may start others, which are appended.
    for (size_t i = 0; i < queue_.size(); ++i)
        if (queue_[i]->host == host) Stop(*queue_[i]);
}

template <class IsDue>
void RoutineScheduler::RunPhase(IsDue isDue) {
    // Routines started during the phase are appended and looked at from the next phase on. Ended and stopped ones
    // wait for nothing (None), and the one running waits for nothing yet (Running): neither is ever due. A host
    // always stops its routines when it goes inactive or away, so a waiting routine's host is alive.
    const size_t count = queue_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineSlot& slot = *queue_[i];
        if (isDue(slot)) Resume(slot);
    }
    if (needsCompact_) Compact();
}

void RoutineScheduler::RunFixedStep() {
    RunPhase([](const RoutineSlot& s) { return s.kind == WaitKind::FixedStep; });
}

void RoutineScheduler::RunEndOfFrame() {
    RunPhase([](const RoutineSlot& s) { return s.kind == WaitKind::EndOfFrame; });
}

void RoutineScheduler::RunDue() {
    const Clock& clock = clock_;
    RunPhase([this, &clock](RoutineSlot& s) {
        switch (s.kind) {
            // Every frame-counted wait lasts at least one frame.
            case WaitKind::NextFrame: return s.requestFrame < clock.frameCount;
            case WaitKind::ScaledSeconds: return s.requestFrame < clock.frameCount && clock.time >= s.deadline;
            case WaitKind::RealSeconds: return s.requestFrame < clock.frameCount && clock.unscaledTime >= s.deadline;
            case WaitKind::Until:
            case WaitKind::While:
            case WaitKind::Routine: return s.requestFrame < clock.frameCount && ConditionHolds(s);
            default: return false;
        }
    });
}

double RoutineScheduler::DueIn(const RoutineSlot& slot) const {
    constexpr double kNever = Wake::kNever;
    const Clock& clock = clock_;
    // Real seconds until the clock reaches `at`; a NaN deadline is never reached.
    auto realUntil = [&clock](double at) {
        if (std::isnan(at)) return kNever;
        const double left = at - clock.unscaledTime;
        return left > 0 ? left : 0.0;
    };
    switch (slot.kind) {
        case WaitKind::None: return kNever;
        case WaitKind::ScaledSeconds: {
            // Scaled time runs at the time scale; while it stands still, so does the wait.
            if (!(clock.timeScale > 0)) return kNever;
            const double left = slot.deadline - clock.time;
            return left > 0 ? left / clock.timeScale : 0;
        }
        case WaitKind::RealSeconds: return realUntil(slot.deadline);
        case WaitKind::Until:
        case WaitKind::While: return slot.eventsOnly ? realUntil(slot.deadline) : 0;
        // The awaited routine's own wait says when it goes on; once it has ended, this one goes on.
        case WaitKind::Routine: return slot.state->awaited && !slot.state->awaited->done ? kNever : 0;
        default: return 0;  // a frame, the end of one, a fixed step, or running now
    }
}

double RoutineScheduler::SecondsUntilDue() const {
    double soonest = Wake::kNever;
    for (const RoutineSlot* slot : queue_) {
        const double due = DueIn(*slot);
        if (due <= 0) return 0;
        soonest = std::min(soonest, due);
    }
    return soonest;
}

void RoutineScheduler::ForEachWaiting(const std::function<void(const Component*, WaitKind, double)>& visit) const {
    for (const RoutineSlot* slot : queue_)
        if (slot->kind != WaitKind::None) visit(slot->host, slot->kind, DueIn(*slot));
}

bool RoutineScheduler::ConditionHolds(RoutineSlot& slot) {
    RoutineState& state = *slot.state;
    if (slot.kind == WaitKind::Routine) {
        if (state.awaited && !state.awaited->done) return false;
        state.awaited.reset();  // not needed once the wait is over
        return true;
    }
    if (!state.predicate) return true;
    const bool until = slot.kind == WaitKind::Until;
    // Taken out while it runs: it may stop its own routine, which drops what the routine holds.
    std::function<bool()> predicate = std::move(state.predicate);
    bool holds = false;
    try {
        holds = predicate();
    } catch (...) {
        // A failing predicate ends its routine, as a failure inside the routine would.
        Report(std::current_exception());
        Stop(slot);
        return false;
    }
    if (slot.kind == WaitKind::None) return false;  // stopped by its own predicate
    if (holds == until) return true;  // the copy is not needed once the wait is over
    state.predicate = std::move(predicate);
    return false;
}

void RoutineScheduler::Compact() {
    needsCompact_ = false;
    std::erase_if(queue_, [this](RoutineSlot* slot) {
        if (slot->kind != WaitKind::None) return false;
        slot->state->slot = nullptr;
        slot->state.reset();
        slot->leaf = {};
        free_.push_back(slot);
        return true;
    });
}

}  // namespace engine
