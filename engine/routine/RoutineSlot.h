#pragma once
// The part of a started routine that the scheduler's passes read and every resume writes, one cache line each, kept
// together in the scheduler's pool. What a pass never looks at lives apart, in RoutineState.
#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <string_view>

namespace engine {

class Component;
struct RoutineState;

// What a started routine is doing. A routine being resumed is Running until it suspends on a wait, which writes the
// wait's kind; one that is still Running when the resume returns has ended. None: ended or stopped.
enum class WaitKind : uint8_t {
    None,
    Running,
    NextFrame,
    EndOfFrame,
    FixedStep,
    ScaledSeconds,
    RealSeconds,
    Until,
    While,
    Routine,
};

// What a routine in each kind of wait is waiting for, as a developer reads it; by WaitKind.
constexpr std::string_view kWaitKindNames[] = {
    "nothing", "nothing yet (running)", "the next frame", "the end of the frame", "the next fixed step",
    "seconds of scaled time", "seconds of real time", "a condition to hold", "a condition to stop holding",
    "another routine to end"};
static_assert(std::size(kWaitKindNames) == static_cast<size_t>(WaitKind::Routine) + 1, "a name for every kind");
constexpr std::string_view WaitKindName(WaitKind kind) { return kWaitKindNames[static_cast<size_t>(kind)]; }

struct alignas(64) RoutineSlot {
    std::coroutine_handle<> leaf;  // the innermost nested routine, the one to resume
    // For the two kinds of seconds: the routine writes how long it waits, and the scheduler turns that into the
    // clock time at which the wait is over as soon as the routine has suspended. For a condition that only events
    // end (eventsOnly): the real time at which it ends by itself, or infinity.
    double deadline = 0;
    int64_t requestFrame = 0;  // the frame in which the wait began; a frame-counted wait lasts at least one frame
    const Component* host = nullptr;  // identifies the host even after it is gone
    std::shared_ptr<RoutineState> state;
    WaitKind kind = WaitKind::None;
    bool stopRequested = false;  // stopped while running: it ends as soon as it suspends
    bool eventsOnly = false;     // an Until or While wait that needs no frames of its own (Wake::OnEvents)
};
static_assert(sizeof(RoutineSlot) == 64, "a slot is one cache line");

}  // namespace engine
