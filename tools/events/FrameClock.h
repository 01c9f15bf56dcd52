#pragma once
// The engine's clock as a frame event scheduler copied it at its latest frame pass, in single precision: what the
// timers of that scheduler read. All 0 until the scheduler's first pass.
namespace CorvelTools {

struct FrameClock {
    float time = 0;               // scaled seconds since the application started
    float timeScale = 0;
    float deltaTime = 0;          // scaled length of the last frame
    float unscaledDeltaTime = 0;  // real length of the last frame
};

}  // namespace CorvelTools
