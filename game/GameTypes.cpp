#include "game/GameTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/RecordType.h"
#include "game/GameFlowTypes.h"
#include "game/online/OnlineTypes.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelDataManager.h"
#include "game/puzzle/LevelSaveData.h"
#include "game/puzzle/PuzzleTypes.h"
#include "game/save/SaveTypes.h"
#include "game/store/StoreTypes.h"
#include "game/ui/UiTypes.h"

namespace game {

void RegisterGameTypes(engine::Registry& registry) {
    RegisterSaveTypes(registry);
    engine::RegisterRecord<Level>(registry, "Level");
    engine::RegisterRecord<LevelSaveData>(registry, "LevelSaveData");

    registry.Add<LevelDataManager>()
        .Field("levels", &LevelDataManager::levels)
        .StaticProperty("Instance", [](engine::Engine& e) { return LevelDataManager::InstanceHandle(e); });

    RegisterGameFlowTypes(registry);
    RegisterOnlineTypes(registry);
    RegisterPuzzleTypes(registry);
    RegisterUiTypes(registry);
    RegisterStoreTypes(registry);
}

}  // namespace game
