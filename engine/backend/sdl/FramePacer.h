#pragma once
// Keeps frames to a rate: after each frame it sleeps out what is left of the frame's share of time. A frame that ran
// late starts the next share from now, so a stall is not made up with a burst of frames.
#include <chrono>
#include <thread>

namespace engine::sdl {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    // Frames a second; 0 or less: no waiting (vsync paces them).
    void SetRate(double perSecond) {
        period_ = perSecond > 0 ? std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1 / perSecond))
                                : Clock::duration::zero();
    }
    void Wait() {
        const Clock::time_point now = Clock::now();
        if (period_ == Clock::duration::zero()) {
            next_ = now;
            return;
        }
        next_ += period_;
        if (next_ <= now) {
            next_ = now;
            return;
        }
        std::this_thread::sleep_until(next_);
    }
    // The next frame starts its share now (after the loop slept on events).
    void Restart() { next_ = Clock::now(); }

private:
    Clock::duration period_ = Clock::duration::zero();
    Clock::time_point next_ = Clock::now();
};

}  // namespace engine::sdl
