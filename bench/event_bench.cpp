// Raising an engine event, against calling the same handlers from a plain vector (baseline_bench.cpp).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "engine/event/Event.h"

namespace {

void BM_EventRaise(benchmark::State& state) {
    std::vector<int64_t> sums(static_cast<size_t>(state.range(0)));
    engine::Event<int> event;
    std::vector<engine::Subscription> subscriptions;
    for (auto& sum : sums) subscriptions.push_back(event.Add([slot = &sum](int value) { *slot += value; }));
    for (auto _ : state) {
        event.Raise(1);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sums.data());
}
BENCHMARK(BM_EventRaise)->Arg(10);

}  // namespace
