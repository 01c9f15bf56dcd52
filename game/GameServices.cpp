#include "game/GameServices.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game {

GameServices::GameServices(engine::PreferenceStore& store, std::shared_ptr<const ImageResources> images,
                           std::optional<Catalogue> catalogue)
    : store_(store),
      images_(images ? std::move(images) : std::make_shared<const NoImages>()),
      catalogue_(std::move(catalogue)) {}

GameServices& GameServices::Install(engine::Engine& engine, engine::PreferenceStore& store,
                                    std::shared_ptr<const ImageResources> images, std::optional<Catalogue> catalogue) {
    engine::SceneObject& object = engine.CreateObject(std::string(kObjectName));
    object.KeepAcrossSceneLoads();
    return object.AddComponent<GameServices>(store, std::move(images), std::move(catalogue));
}

GameServices* GameServices::Of(const engine::Engine& engine) {
    // Inactive too: switching the carrier object off must not cut the game off from its store.
    return engine.FindComponent<GameServices>(true);
}

}  // namespace game
