#pragma once
// What a resumable routine can suspend on. The polymorphic instructions let callers pass a wait around as an object
// (a field of an options record, say); inside a routine they are awaited directly: `co_await ScaledSecondsWait{0.2};`.
#include <functional>
#include <limits>

namespace engine {

// What can end a condition wait, which tells a front end whether to keep running frames while the wait lasts
// (Engine::FrameDueIn). By default anything can: the time, an animation, the game's own state, so every frame is
// wanted. A wait that only input or another thread's answer can end says so (OnEvents): input brings a frame of its
// own, and a front end with nothing else to do still runs one at its idle rate to look at answers. Such a wait may
// also name the real time (the clock's unscaled seconds) at which it ends by itself, a time-out, so that a frame
// comes then. Either way the predicate is tested in every frame that runs: the rule says only which frames to run.
struct Wake {
    static constexpr double kNever = std::numeric_limits<double>::infinity();
    static constexpr Wake EveryFrame() { return {}; }
    static constexpr Wake OnEvents(double orAtRealTime = kNever) { return {false, orAtRealTime}; }
    bool everyFrame = true;
    double atRealTime = kNever;
};

struct WaitInstruction {
    virtual ~WaitInstruction() = default;
};

// Resumes after the current frame has been drawn.
struct EndOfFrameWait : WaitInstruction {};
// Resumes at the next fixed step.
struct FixedStepWait : WaitInstruction {};
// Resumes after so many seconds of scaled time (stands still while the time scale is 0).
struct ScaledSecondsWait : WaitInstruction {
    explicit ScaledSecondsWait(double s) : seconds(s) {}
    double seconds;
};
// Resumes after so many seconds of real time. Kinds derived from it are waited on as real time too.
struct RealSecondsWait : WaitInstruction {
    explicit RealSecondsWait(double s) : seconds(s) {}
    double seconds;
};
// Resumes in the first frame in which the predicate holds.
struct UntilWait : WaitInstruction {
    explicit UntilWait(std::function<bool()> p, Wake w = Wake::EveryFrame()) : predicate(std::move(p)), wake(w) {}
    std::function<bool()> predicate;
    Wake wake;
};
// Resumes in the first frame in which the predicate no longer holds.
struct WhileWait : WaitInstruction {
    explicit WhileWait(std::function<bool()> p, Wake w = Wake::EveryFrame()) : predicate(std::move(p)), wake(w) {}
    std::function<bool()> predicate;
    Wake wake;
};
// Resumes in the next frame.
struct NextFrame {};

}  // namespace engine
