// Choosing the next puzzle as a round starts (the candidates from the progress list, then one drawn at random) on a
// 10,000-entry catalogue with 5,000 records, against a stable sort of 10,000 keys: the choice means what such a sort
// would give, and must not cost more than doing it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/random/Random.h"
#include "game/puzzle/PuzzleChoice.h"

namespace {

// 100 entries per level number; the first half played, every third of them lost, recorded newest first.
struct Progress {
    std::vector<game::Level> levels;
    std::vector<game::LevelSaveData> records;

    explicit Progress(int64_t entries) {
        for (int64_t i = 0; i < entries; ++i) {
            game::Level level;
            level.correctName = "قط";
            level.level = static_cast<int32_t>(1 + i / 100);
            levels.push_back(level);
        }
        for (int64_t i = entries / 2; i-- > 0;)
            records.push_back({static_cast<int32_t>(i), i % 3 != 0});
    }
};

void BM_ChooseNextPuzzle(benchmark::State& state) {
    const Progress progress(state.range(0));
    engine::Random random(1);
    for (auto _ : state) {
        const std::vector<int32_t> candidates = game::PuzzleCandidates(progress.levels, progress.records);
        int32_t chosen = -1;
        if (!candidates.empty())
            chosen = candidates[static_cast<size_t>(random.Range(0, static_cast<int>(candidates.size())))];
        benchmark::DoNotOptimize(chosen);
    }
}
// 10,000 for the ratio to the sort; the rest for the growth from 100 to 100,000 entries.
BENCHMARK(BM_ChooseNextPuzzle)->Arg(10000)->Arg(100)->Arg(1000)->Arg(100000);

void BM_SortCatalogue(benchmark::State& state) {
    const Progress progress(state.range(0));
    // Each entry's selection key, with its catalogue index to keep.
    std::vector<std::pair<int32_t, int32_t>> keys;
    for (size_t i = 0; i < progress.levels.size(); ++i)
        keys.emplace_back(progress.levels[i].level + (i < progress.records.size() ? 1000 : 0),
                          static_cast<int32_t>(i));
    for (auto _ : state) {
        std::vector<std::pair<int32_t, int32_t>> sorted = keys;
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        benchmark::DoNotOptimize(sorted.data());
    }
}
BENCHMARK(BM_SortCatalogue)->Arg(10000);

}  // namespace
