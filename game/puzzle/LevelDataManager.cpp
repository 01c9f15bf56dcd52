#include "game/puzzle/LevelDataManager.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "game/GameServices.h"
#include "game/puzzle/CatalogueLoader.h"

namespace game {

void LevelDataManager::OnCreated() {
    PublishInstance();
    if (const GameServices* services = GameServices::Of(engine()); services && services->catalogue()) {
        levels = *services->catalogue();  // checked when it was loaded
        return;
    }
    // Levels authored in the scene meet the same rules as the catalogue file, and are likewise taken whole or not at all.
    std::string error;
    if (!CheckCatalogue(levels, object().path() + " levels", &error, &engine().log())) {
        engine().log().Error(error);
        levels.clear();
    }
}

void LevelDataManager::OnDestroyed() { RetractInstance(); }

void LevelDataManager::Register(engine::Registry& registry) {
    registry.Add<LevelDataManager>()
        .Field("levels", &LevelDataManager::levels)
        .StaticProperty("Instance", [](engine::Engine& e) { return LevelDataManager::InstanceHandle(e); });
}

}  // namespace game
