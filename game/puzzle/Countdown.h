#pragma once
// The round's countdown: how long it is for the player's progress, and how full the bar shows it.
#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

struct CountdownStep {
    size_t upToRecords;  // this size holds while the progress list has at most this many records
    float seconds;
};

// Rounds get shorter as the player gets on; the last step holds for every progress beyond.
inline constexpr std::array<CountdownStep, 4> kCountdownSteps{{{20, 60}, {50, 50}, {80, 40}, {SIZE_MAX, 30}}};

constexpr float CountdownSeconds(size_t records) {
    for (const CountdownStep& step : kCountdownSteps)
        if (records <= step.upToRecords) return step.seconds;
    return kCountdownSteps.back().seconds;
}

// The bar's fill fraction. Past the round's size (only after the triple-time power-up) the bar measures against three
// times the size, so it shows full, sinks to a third and is full again when the countdown falls back to the size.
constexpr float CountdownFill(float timer, float initialTime) {
    if (initialTime <= 0) return 0;
    return timer > initialTime ? timer / (initialTime * 3) : timer / initialTime;
}

}  // namespace game
