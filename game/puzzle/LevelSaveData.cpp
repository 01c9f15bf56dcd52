/*
 * Makes the progress record known to the engine's registry as "LevelSaveData".
 */
#include "game/puzzle/LevelSaveData.h"

#include "engine/reflect/RecordType.h"

namespace game {

void LevelSaveData::Register(engine::Registry& registry) {
    engine::RegisterRecord<LevelSaveData>(registry, "LevelSaveData");
}

}  // namespace game
