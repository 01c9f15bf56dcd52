#pragma once
// Everything about the player that outlives the application, as one record: sound and music switches, the progress
// list, the coins and the three purchase flags. Stored as compact JSON with the keys in this order; the names and
// types are the stored format and stay fixed.
#include <cstdint>
#include <vector>

#include "engine/json/Record.h"
#include "game/puzzle/LevelSaveData.h"

namespace engine {
class Registry;
}

namespace game {

struct SaveData {
    bool sound = true;
    bool music = true;
    std::vector<LevelSaveData> levelSaveDatas;  // one per entry played, in the order first played
    int32_t coins = 250;
    bool noAds = false;
    bool doubleTime = false;
    bool infiniteHints = false;

    // Called on every change of the active scene; the record holds nothing that lasts only for one scene.
    void ResetTemporaryData() {}

    bool operator==(const SaveData&) const = default;

    static void Register(engine::Registry& registry);
};
KALIMOR_RECORD(SaveData, sound, music, levelSaveDatas, coins, noAds, doubleTime, infiniteHints);

}  // namespace game
