#pragma once
// The engine's clock as a frame event scheduler copied it at its latest frame pass, in single precision: what the
// timers of that scheduler read. All 0 until the scheduler's first pass.
namespace CorvelTools {

struct FrameClock {
    float time = 0;               // scaled seconds since the application started
    float timeScale = 0;
    float deltaTime = 0;          // scaled length of the last frame
    float unscaledDeltaTime = 0;  // real length of the last frame
    // How far the last frame moves a timer, by its EventTimeMode (Scaled, Unscaled): deltaTime and unscaledDeltaTime,
    // with time that goes nowhere or backwards (a time scale of 0 or below, NaN) as 0. Worked out once per pass, so
    // that the scheduler's timers need not each do it.
    float advance[2] = {0, 0};
};

}  // namespace CorvelTools
