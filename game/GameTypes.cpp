#include "game/GameTypes.h"

#include <tuple>

#include "engine/core/Engine.h"
#include "engine/json/Record.h"
#include "engine/reflect/Registry.h"
#include "game/GameFlowTypes.h"
#include "game/online/OnlineTypes.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelDataManager.h"
#include "game/puzzle/LevelSaveData.h"
#include "game/puzzle/PuzzleTypes.h"
#include "game/save/SaveData.h"
#include "game/save/SaveDataManager.h"
#include "game/store/StoreTypes.h"
#include "game/ui/UiTypes.h"

namespace game {
namespace {

// A record's registered fields are its KALIMOR_RECORD fields, in the same order, so the two never drift apart.
template <engine::Record R>
void RegisterRecord(engine::Registry& registry, std::string name) {
    auto builder = registry.Record<R>(std::move(name));
    std::apply([&](const auto&... field) { (builder.Field(field.name, field.member), ...); }, engine::RecordFields<R>());
}

}  // namespace

void RegisterGameTypes(engine::Registry& registry) {
    RegisterRecord<Level>(registry, "Level");
    RegisterRecord<LevelSaveData>(registry, "LevelSaveData");
    RegisterRecord<SaveData>(registry, "SaveData");

    registry.Add<LevelDataManager>()
        .Field("levels", &LevelDataManager::levels)
        .StaticProperty("Instance", [](engine::Engine& e) { return LevelDataManager::InstanceHandle(e); });

    registry.Add<SaveDataManager>()
        // The registry reads through const; reading the record may load it, as the property does for every reader.
        .Property("SaveData",
                  [](const SaveDataManager& manager) { return const_cast<SaveDataManager&>(manager).SaveData(); },
                  // Assigned into the held record, so every holder of a reference sees the change.
                  [](SaveDataManager& manager, SaveData value) { manager.SaveData() = std::move(value); })
        .Operation("Load", &SaveDataManager::Load)
        .Operation("Save", &SaveDataManager::Save)
        .Operation("SaveNow", &SaveDataManager::SaveNow)
        .StaticProperty("Instance", [](engine::Engine& e) { return SaveDataManager::InstanceHandle(e); });

    RegisterGameFlowTypes(registry);
    RegisterOnlineTypes(registry);
    RegisterPuzzleTypes(registry);
    RegisterUiTypes(registry);
    RegisterStoreTypes(registry);
}

}  // namespace game
