#include "game/GameServices.h"

#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game {

namespace {

engine::PreferenceStore& RequiredStore(engine::PreferenceStore* store) {
    // A programming fault of the app, not bad input: there is no game without its store.
    if (!store) throw std::invalid_argument("GameServices needs a preference store");
    return *store;
}

}  // namespace

GameServices::GameServices(GameServicesSetup setup)
    : store_(RequiredStore(setup.store)),
      images_(setup.images ? std::move(setup.images) : std::make_shared<const NoImages>()),
      catalogue_(std::move(setup.catalogue)),
      pointer_(setup.pointer),
      input_(setup.input ? setup.input : &ownInput_),
      screen_(setup.screen) {
    if (!setup.analytics) ownAnalytics_ = std::make_unique<services::ScriptedAnalytics>();
    if (!setup.leaderboard) ownLeaderboard_ = std::make_unique<services::ScriptedLeaderboard>();
    analytics_ = setup.analytics ? setup.analytics : ownAnalytics_.get();
    leaderboard_ = setup.leaderboard ? setup.leaderboard : ownLeaderboard_.get();
}

GameServices& GameServices::Install(engine::Engine& engine, GameServicesSetup setup) {
    RequiredStore(setup.store);
    engine::SceneObject& object = engine.CreateObject(std::string(kObjectName));
    object.KeepAcrossSceneLoads();
    return object.AddComponent<GameServices>(std::move(setup));
}

GameServices& GameServices::Install(engine::Engine& engine, engine::PreferenceStore& store,
                                    std::shared_ptr<const ImageResources> images, std::optional<Catalogue> catalogue) {
    GameServicesSetup setup;
    setup.store = &store;
    setup.images = std::move(images);
    setup.catalogue = std::move(catalogue);
    return Install(engine, std::move(setup));
}

GameServices* GameServices::Of(const engine::Engine& engine) {
    // Inactive too: switching the carrier object off must not cut the game off from its store.
    return engine.FindComponent<GameServices>(true);
}

}  // namespace game
