#pragma once
// The engine's frame clock: scaled and real time, the time scale, the fixed step and the frame count.
#include <cstdint>

namespace engine {

struct Clock {
    double time = 0;               // scaled seconds since start, as of the current frame
    double unscaledTime = 0;       // real seconds since start
    double deltaTime = 0;          // scaled length of the current frame
    double unscaledDeltaTime = 0;  // real length of the current frame
    double timeScale = 1;
    double fixedDeltaTime = 0.02;  // length of one fixed step, in scaled seconds
    double fixedTime = 0;          // scaled time of the latest fixed step
    double fixedAccumulator = 0;   // scaled time not yet consumed by fixed steps
    int maxFixedStepsPerFrame = 8; // after a long stall the game does not spiral trying to catch up
    int targetFrameRate = -1;      // -1: as fast as the display allows
    int64_t frameCount = 0;
    bool inFixedStep = false;
};

}  // namespace engine
