#include "game/puzzle/PuzzleChoice.h"

#include <limits>

namespace game {
namespace {

enum class Progress : uint8_t { None, Lost, Won };

// Each entry's progress, from its first record: one pass over the records instead of a search per entry.
std::vector<Progress> ProgressByEntry(size_t entries, std::span<const LevelSaveData> records) {
    std::vector<Progress> progress(entries, Progress::None);
    for (const LevelSaveData& record : records) {
        if (record.levelIndex < 0 || static_cast<size_t>(record.levelIndex) >= entries) continue;
        Progress& slot = progress[static_cast<size_t>(record.levelIndex)];
        if (slot == Progress::None) slot = record.wonLevel ? Progress::Won : Progress::Lost;
    }
    return progress;
}

}  // namespace

std::vector<int32_t> PuzzleCandidates(std::span<const Level> levels, std::span<const LevelSaveData> records) {
    std::vector<int32_t> candidates;
    if (levels.empty()) return candidates;
    const std::vector<Progress> progress = ProgressByEntry(levels.size(), records);

    // Played entries sort 1000 above their level number. The head of the ascending order (ties in catalogue order)
    // is the entry with the smallest key, so one scan finds it without sorting the catalogue.
    constexpr int64_t kPlayedOffset = 1000;
    int64_t lowestKey = std::numeric_limits<int64_t>::max();
    int32_t lowestOpenLevel = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        const int64_t key = int64_t{levels[i].level} + (progress[i] == Progress::None ? 0 : kPlayedOffset);
        if (key < lowestKey) {
            lowestKey = key;
            lowestOpenLevel = levels[i].level;
        }
    }

    bool anyUnplayed = false;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (progress[i] == Progress::None) anyUnplayed = true;
        if (levels[i].level == lowestOpenLevel && progress[i] != Progress::Won)
            candidates.push_back(static_cast<int32_t>(i));
    }
    if (anyUnplayed)
        std::erase_if(candidates, [&](int32_t i) { return progress[static_cast<size_t>(i)] != Progress::None; });
    return candidates;
}

int64_t FindLevelRecord(std::span<const LevelSaveData> records, int32_t levelIndex) {
    for (size_t i = 0; i < records.size(); ++i)
        if (records[i].levelIndex == levelIndex) return static_cast<int64_t>(i);
    return -1;
}

}  // namespace game
