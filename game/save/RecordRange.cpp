/*
 * Repairs a loaded record in place and reports what it changed. Counting and erasing share one
 * test, Reachable, so the reported number matches the entries removed.
 */
#include "game/save/RecordRange.h"

#include <algorithm>
#include <cstddef>

namespace game {
namespace {

// A line names a few of the dropped indexes, not all of them: a record may hold thousands.
constexpr size_t kIndexesNamed = 3;

bool Reachable(const LevelSaveData& entry) { return entry.levelIndex >= 0 && entry.levelIndex < kMaxCatalogueIndex; }

}  // namespace

std::string BringIntoRange(SaveData& record) {
    std::string changed;
    if (record.coins < 0) {
        changed = "coins " + std::to_string(record.coins) + ", set to 0";
        record.coins = 0;
    }

    std::string named;
    size_t dropped = 0;
    for (const LevelSaveData& entry : record.levelSaveDatas) {
        if (Reachable(entry)) continue;
        // For bad indexes -7, -1, -2 and -9 the text reads "-7, -1, -2, ...", with a count of 4.
        if (dropped < kIndexesNamed) named += (dropped ? ", " : "") + std::to_string(entry.levelIndex);
        ++dropped;
    }
    if (dropped == 0) return changed;
    // Erasing waits until the loop is over, because removing elements would invalidate its
    // iterators.
    std::erase_if(record.levelSaveDatas, [](const LevelSaveData& entry) { return !Reachable(entry); });
    if (dropped > kIndexesNamed) named += ", ...";
    if (!changed.empty()) changed += "; ";
    changed += std::to_string(dropped) + (dropped == 1 ? " progress entry" : " progress entries") +
               " at no possible puzzle dropped (levelIndex " + named + ")";
    return changed;
}

}  // namespace game
