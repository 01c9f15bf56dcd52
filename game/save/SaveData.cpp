/*
 * Registers the player's save record with the registry as "SaveData".
 */
#include "game/save/SaveData.h"

#include "engine/reflect/RecordType.h"

namespace game {

void SaveData::Register(engine::Registry& registry) { engine::RegisterRecord<SaveData>(registry, "SaveData"); }

}  // namespace game
