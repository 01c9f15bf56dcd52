#pragma once
// Where frames get their length of real time. The desktop runs on the steady clock (SteadyTimeSource); a headless
// session on a manual clock that moves only when the script says (engine/backend/headless/ManualClock.h).
namespace engine {

class TimeSource {
public:
    virtual ~TimeSource() = default;
    // Seconds of real time since the start of the previous frame (0 before the first): the length of the frame about
    // to run. Never negative.
    virtual double TakeFrameTime() = 0;

protected:
    TimeSource() = default;
    TimeSource(const TimeSource&) = default;
    TimeSource& operator=(const TimeSource&) = default;
};

}  // namespace engine
