#pragma once
// The engine's frame over idle components that each do one trivial thing per frame: the floor a frame of real
// components is held against (frame_bench.cpp, game_frame_bench.cpp).
#include <benchmark/benchmark.h>

#include <cstdint>

namespace bench {

// Runs the benchmark's loop, one 60 Hz frame an iteration, over `components` idle components on as many objects.
void RunEmptyFrames(benchmark::State& state, int64_t components);

}  // namespace bench
