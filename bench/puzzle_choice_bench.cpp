// Choosing the next puzzle on a large catalogue with a long progress list, against the floor for any choice: one
// read of every entry's level number and one pass over the records into a table by entry. The choice must stay a
// small multiple of it; a search of the records per entry would be thousands of times slower at these sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "game/puzzle/PuzzleChoice.h"

namespace {

// 100 entries per level number; the first `played` entries have records, every third of them lost, in an order that
// is not the catalogue's.
struct Progress {
    std::vector<game::Level> levels;
    std::vector<game::LevelSaveData> records;

    Progress(int64_t entries, int64_t played) {
        for (int64_t i = 0; i < entries; ++i) {
            game::Level level;
            level.correctName = "قط";
            level.level = static_cast<int32_t>(1 + i / 100);
            levels.push_back(level);
        }
        for (int64_t i = played; i-- > 0;) records.push_back({static_cast<int32_t>(i), i % 3 != 0});
    }
};

void BM_PuzzleCandidates(benchmark::State& state) {
    const Progress progress(state.range(0), state.range(1));
    for (auto _ : state) {
        std::vector<int32_t> candidates = game::PuzzleCandidates(progress.levels, progress.records);
        benchmark::DoNotOptimize(candidates.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PuzzleCandidates)->Args({10000, 5000});

void BM_CatalogueFloor(benchmark::State& state) {
    const Progress progress(state.range(0), state.range(1));
    for (auto _ : state) {
        std::vector<uint8_t> played(progress.levels.size(), 0);
        for (const game::LevelSaveData& record : progress.records)
            if (record.levelIndex >= 0 && static_cast<size_t>(record.levelIndex) < played.size())
                played[static_cast<size_t>(record.levelIndex)] = 1;
        int64_t lowest = INT64_MAX;
        for (size_t i = 0; i < progress.levels.size(); ++i)
            lowest = std::min<int64_t>(lowest, progress.levels[i].level + played[i] * 1000);
        benchmark::DoNotOptimize(lowest);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_CatalogueFloor)->Args({10000, 5000});

}  // namespace
