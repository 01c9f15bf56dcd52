#pragma once
// The time source of a headless session: time moves only when the script says, by exactly as much as it says, so a
// session replays to the same frame on every machine.
#include "engine/backend/TimeSource.h"

namespace engine {

class ManualClock final : public TimeSource {
public:
    // The next frame is this much longer; negative and non-finite lengths count as 0.
    void Advance(double seconds) {
        if (seconds > 0 && seconds < kMaxSeconds) pending_ += seconds;
    }
    double TakeFrameTime() override {
        const double seconds = pending_;
        pending_ = 0;
        elapsed_ += seconds;
        return seconds;
    }
    // Seconds handed to frames so far.
    double elapsed() const { return elapsed_; }

private:
    static constexpr double kMaxSeconds = 1e9;  // also false for NaN and infinity
    double pending_ = 0;
    double elapsed_ = 0;
};

}  // namespace engine
