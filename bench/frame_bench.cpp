// The engine's frame loop over idle components, against the baseline's plain virtual step (baseline_bench.cpp).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "bench/EmptyFrame.h"
#include "engine/core/Engine.h"

namespace bench {

namespace {

// Does per frame exactly what the baseline's stepped object does; every other notification is left to the engine.
class Idle : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Idle";
    int64_t ticks = 0;

protected:
    void OnFrame() override { ++ticks; }
};

}  // namespace

// One whole frame at 60 frames a second, with the fixed steps it brings, over components that override only OnFrame.
void RunEmptyFrames(benchmark::State& state, int64_t components) {
    engine::Engine engine;
    for (int64_t i = 0; i < components; ++i) engine.CreateObject("Idle " + std::to_string(i)).AddComponent<Idle>();
    // The first frames run the starts.
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / 60);
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * components);
}

namespace {

void BM_EmptyFrame(benchmark::State& state) { RunEmptyFrames(state, state.range(0)); }
BENCHMARK(BM_EmptyFrame)->Arg(1000);

}  // namespace

}  // namespace bench
