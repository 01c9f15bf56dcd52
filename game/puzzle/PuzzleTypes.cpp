/*
 * Passes the registry to each word-puzzle type's own Register in turn; a new type of this kind
 * needs its line here to be registered along with them.
 */
#include "game/puzzle/PuzzleTypes.h"

#include "game/puzzle/Level.h"
#include "game/puzzle/LevelController.h"
#include "game/puzzle/LevelDataManager.h"
#include "game/puzzle/LevelSaveData.h"
#include "game/puzzle/PowerupController.h"

namespace game {

void RegisterPuzzleTypes(engine::Registry& registry) {
    Level::Register(registry);
    LevelSaveData::Register(registry);
    LevelDataManager::Register(registry);
    PowerupController::Register(registry);
    LevelController::Register(registry);
}

}  // namespace game
