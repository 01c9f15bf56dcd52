// Resuming suspended routines, against calling as many std::function objects (baseline_bench.cpp).
#include <benchmark/benchmark.h>

#include <cstdint>

#include "engine/core/Engine.h"

namespace {

class Host : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "Host";
};

engine::Routine EveryFrame(int64_t& resumes) {
    for (;;) {
        ++resumes;
        co_await engine::NextFrame{};
    }
}

// Each iteration is the scheduler's due phase of one frame: every routine is resumed once and suspends again. The
// frame count moves as RunFrame moves it, without the rest of the frame, so only the resuming is measured.
void BM_RoutineResume(benchmark::State& state) {
    engine::Engine engine;
    Host& host = engine.CreateObject("Host").AddComponent<Host>();
    int64_t resumes = 0;
    for (int64_t i = 0; i < state.range(0); ++i) host.StartRoutine(EveryFrame(resumes));
    const int64_t started = resumes;
    for (auto _ : state) {
        ++engine.clock().frameCount;
        engine.routines().RunDue();
        benchmark::ClobberMemory();
    }
    if (resumes - started != static_cast<int64_t>(state.iterations()) * state.range(0))
        state.SkipWithError("a routine was not resumed once per frame");
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RoutineResume)->Arg(1000);

}  // namespace
