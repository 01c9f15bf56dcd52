#pragma once
// The progress record of one catalogue entry: which entry (its position in the catalogue) and whether it was won.
// Kept in the saved player state; an entry with a record has been played (won, lost or skipped).
#include <cstdint>

#include "engine/json/Record.h"

namespace engine {
class Registry;
}

namespace game {

struct LevelSaveData {
    int32_t levelIndex = 0;  // 0-based position of the entry in LevelDataManager::levels
    bool wonLevel = false;

    bool operator==(const LevelSaveData&) const = default;

    static void Register(engine::Registry& registry);
};
KALIMOR_RECORD(LevelSaveData, levelIndex, wonLevel);

}  // namespace game
