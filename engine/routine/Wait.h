#pragma once
// What a resumable routine can suspend on. The polymorphic instructions let callers pass a wait around as an object
// (a field of an options record, say); inside a routine they are awaited directly: `co_await ScaledSecondsWait{0.2};`.
#include <functional>

namespace engine {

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
    explicit UntilWait(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
// Resumes in the first frame in which the predicate no longer holds.
struct WhileWait : WaitInstruction {
    explicit WhileWait(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
// Resumes in the next frame.
struct NextFrame {};

}  // namespace engine
