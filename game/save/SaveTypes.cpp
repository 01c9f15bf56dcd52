/*
 * Registers the saved record first, then the manager whose SaveData property exposes it.
 */
#include "game/save/SaveTypes.h"

#include "game/save/SaveData.h"
#include "game/save/SaveDataManager.h"

namespace game {

void RegisterSaveTypes(engine::Registry& registry) {
    SaveData::Register(registry);
    SaveDataManager::Register(registry);
}

}  // namespace game
