#pragma once
// Real time for a front end with a display: the steady clock, which never jumps with the wall clock. A frame after a
// long stall (a debugger, a suspended laptop) is told its true length; the engine's clock caps the fixed steps it
// catches up on.
#include <chrono>

#include "engine/backend/TimeSource.h"

namespace engine {

class SteadyTimeSource final : public TimeSource {
public:
    double TakeFrameTime() override {
        const auto now = std::chrono::steady_clock::now();
        const double seconds = started_ ? std::chrono::duration<double>(now - last_).count() : 0;
        started_ = true;
        last_ = now;
        return seconds > 0 ? seconds : 0;
    }

private:
    std::chrono::steady_clock::time_point last_;
    bool started_ = false;
};

}  // namespace engine
