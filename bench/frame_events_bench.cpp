// The frame event scheduler's pass over live timers, against the baseline's plain virtual step (baseline_bench.cpp).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "tools/events/EventManagerTools.h"
#include "tools/events/Timer_DeltaTimeEventEntry.h"

namespace {

// One frame in which the scheduler steps every timer once. The timers last far longer than the run, so none ends and
// the list stays the same; their callbacks are the shared do-nothing ones a fresh timer starts with.
void BM_FrameEvents(benchmark::State& state) {
    engine::Engine engine;
    for (int64_t i = 0; i < state.range(0); ++i) {
        auto timer = std::make_shared<CorvelTools::Timer_DeltaTimeEventEntry>();
        timer->duration = 1e9f;
        CorvelTools::EventManagerTools::StartEvent(engine, std::move(timer));
    }
    for (int i = 0; i < 3; ++i) engine.RunFrame(1.0 / 60);  // the scheduler's start and first passes
    for (auto _ : state) {
        engine.RunFrame(1.0 / 60);
        benchmark::ClobberMemory();
    }
    if (CorvelTools::EventManagerTools::EntriesCount(engine) != state.range(0)) state.SkipWithError("a timer ended early");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameEvents)->Arg(1000);

}  // namespace
