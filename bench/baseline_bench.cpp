// Baselines: the plain C++ each engine benchmark is held against, measured in the same process on the same sizes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// Outside the anonymous namespace, so the compiler cannot see every derived type and must make a real virtual call,
// as the engine's frame pass does.
namespace bench {

struct Steppable {
    virtual ~Steppable() = default;
    virtual void Step() = 0;
};

// The trivial work every stepped object does; the engine benchmark's components do exactly the same.
struct Ticker : Steppable {
    int64_t ticks = 0;
    void Step() override { ++ticks; }
};

}  // namespace bench

namespace {

// A plain vector of heap objects stepped through a virtual call: the floor for any per-object frame pass.
void BM_VirtualStep(benchmark::State& state) {
    std::vector<std::unique_ptr<bench::Steppable>> objects;
    for (int64_t i = 0; i < state.range(0); ++i) objects.push_back(std::make_unique<bench::Ticker>());
    for (auto _ : state) {
        for (auto& object : objects) object->Step();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_VirtualStep)->Arg(1000);

// One call each through a vector of distinct std::function objects: the floor for resuming that many routines.
void BM_StdFunctionCall(benchmark::State& state) {
    std::vector<int64_t> counters(static_cast<size_t>(state.range(0)));
    std::vector<std::function<void()>> calls;
    for (auto& counter : counters) calls.emplace_back([slot = &counter] { ++*slot; });
    for (auto _ : state) {
        for (auto& call : calls) call();
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(counters.data());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_StdFunctionCall)->Arg(1000);

// A multicast event with none of the engine's safety: the same handlers called from a plain vector.
void BM_VectorOfFunctions(benchmark::State& state) {
    std::vector<int64_t> sums(static_cast<size_t>(state.range(0)));
    std::vector<std::function<void(int)>> handlers;
    for (auto& sum : sums) handlers.emplace_back([slot = &sum](int value) { *slot += value; });
    for (auto _ : state) {
        for (auto& handler : handlers) handler(1);
        benchmark::ClobberMemory();
    }
    benchmark::DoNotOptimize(sums.data());
}
BENCHMARK(BM_VectorOfFunctions)->Arg(10);

}  // namespace
