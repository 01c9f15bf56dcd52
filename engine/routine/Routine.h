#pragma once
// A resumable routine: a lazy C++20 coroutine that suspends on waits and resumes in a later frame. A routine runs on a
// host component (Component::StartRoutine) and stops with it. Inside a routine, `co_await` takes any wait of Wait.h,
// another Routine (runs it to its end, inline) or a RoutineHandle (waits until that routine has ended).
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

#include "engine/routine/RoutineSlot.h"
#include "engine/routine/Wait.h"

namespace engine {

class RoutineScheduler;
struct RoutineState;

// Refers to a started routine; answers whether it has ended. Empty handles count as ended.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool Done() const;
    bool Valid() const { return state_ != nullptr; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }
    friend bool operator==(const RoutineHandle&, const RoutineHandle&) = default;

private:
    std::shared_ptr<RoutineState> state_;
};

// Keeps what a wait holds on to beyond the co_await expression (a predicate, a routine); rare, so out of line.
void RecordWaitCondition(RoutineSlot& slot, const std::function<bool()>* predicate,
                         const std::shared_ptr<RoutineState>* awaited);

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    // The next-frame wait, the most common one: suspending writes one byte.
    struct NextFrameAwaiter {
        bool await_ready() const noexcept { return false; }
        inline void await_suspend(Handle waiting) const noexcept;
        void await_resume() const noexcept {}
    };

    // Suspends the routine and records what it waits for; the scheduler notes when the wait began. It only points at
    // the wait's predicate or routine: both outlive the co_await expression, and the scheduler copies what it keeps.
    struct WaitAwaiter {
        explicit WaitAwaiter(WaitKind k, double s = 0, const std::function<bool()>* p = nullptr,
                             const std::shared_ptr<RoutineState>* a = nullptr, bool e = false)
            : kind(k), seconds(s), predicate(p), awaited(a), eventsOnly(e) {}
        WaitKind kind;
        double seconds;  // a seconds wait's length, or the real time at which an events-only condition ends
        const std::function<bool()>* predicate;
        const std::shared_ptr<RoutineState>* awaited;
        bool eventsOnly;
        bool await_ready() const noexcept { return false; }
        inline void await_suspend(Handle waiting) const noexcept;
        void await_resume() const noexcept {}
    };

    // Runs a nested routine inline and hands control back when it ends.
    struct NestedAwaiter {
        Handle child;
        bool await_ready() const noexcept { return !child || child.done(); }
        std::coroutine_handle<> await_suspend(Handle parent) noexcept;
        void await_resume() const;
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle finished) noexcept;
        void await_resume() const noexcept {}
    };

    struct promise_type {
        RoutineSlot* slot = nullptr;  // the started routine this one runs in, itself or nested
        std::coroutine_handle<> continuation;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }

        NextFrameAwaiter await_transform(NextFrame) { return {}; }
        WaitAwaiter await_transform(const WaitInstruction& wait);
        WaitAwaiter await_transform(const RoutineHandle& other);
        NestedAwaiter await_transform(Routine&& nested) { return {nested.handle_}; }
    };

    Routine() = default;
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }
    Handle handle() const { return handle_; }
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }

private:
    explicit Routine(Handle h) : handle_(h) {}
    Handle handle_;
};

inline void Routine::NextFrameAwaiter::await_suspend(Handle waiting) const noexcept {
    waiting.promise().slot->kind = WaitKind::NextFrame;
}

inline void Routine::WaitAwaiter::await_suspend(Handle waiting) const noexcept {
    RoutineSlot& slot = *waiting.promise().slot;
    slot.kind = kind;
    slot.deadline = seconds;
    slot.eventsOnly = eventsOnly;
    if (predicate || awaited) [[unlikely]]
        RecordWaitCondition(slot, predicate, awaited);
}

}  // namespace engine
