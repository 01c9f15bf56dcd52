#include "game/GameServices.h"

#include <stdexcept>

#include "engine/backend/Host.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game {

namespace {

engine::PreferenceStore& RequiredStore(engine::PreferenceStore* store) {
    // A programming fault of the app, not bad input: there is no game without its store.
    if (!store) throw std::invalid_argument("GameServices needs a preference store");
    return *store;
}

engine::Vec2 Pixels(ScreenSize screen) { return {static_cast<float>(screen.width), static_cast<float>(screen.height)}; }

}  // namespace

GameServices::GameServices(GameServicesSetup setup)
    : store_(RequiredStore(setup.store)),
      resources_(setup.resources),
      catalogue_(std::move(setup.catalogue)),
      pointer_(setup.host ? &setup.host->pointer() : nullptr),
      input_(setup.host ? &setup.host->input() : &ownInput_),
      ownDisplay_(setup.host ? nullptr : std::make_unique<engine::Screen>(Pixels(setup.screen))),
      display_(setup.host ? &setup.host->screen() : ownDisplay_.get()) {
    if (!setup.analytics) ownAnalytics_ = std::make_unique<services::ScriptedAnalytics>();
    if (!setup.leaderboard) ownLeaderboard_ = std::make_unique<services::ScriptedLeaderboard>();
    analytics_ = setup.analytics ? setup.analytics : ownAnalytics_.get();
    leaderboard_ = setup.leaderboard ? setup.leaderboard : ownLeaderboard_.get();
    if (!setup.remoteDatabase) ownDatabase_ = std::make_unique<services::ScriptedDatabase>();
    if (!setup.fileStorage) ownStorage_ = std::make_unique<services::ScriptedStorage>();
    if (!setup.webFetch) ownWebFetch_ = std::make_unique<services::ScriptedWebFetch>();
    remoteDatabase_ = setup.remoteDatabase ? setup.remoteDatabase : ownDatabase_.get();
    fileStorage_ = setup.fileStorage ? setup.fileStorage : ownStorage_.get();
    webFetch_ = setup.webFetch ? setup.webFetch : ownWebFetch_.get();
    remoteLimits_ = setup.remoteLimits;
}

GameServices& GameServices::Install(engine::Engine& engine, GameServicesSetup setup) {
    RequiredStore(setup.store);
    engine::SceneObject& object = engine.CreateObject(std::string(kObjectName));
    object.KeepAcrossSceneLoads();
    return object.AddComponent<GameServices>(std::move(setup));
}

GameServices& GameServices::Install(engine::Engine& engine, engine::PreferenceStore& store,
                                    engine::ResourceStore* resources, std::optional<Catalogue> catalogue) {
    GameServicesSetup setup;
    setup.store = &store;
    setup.resources = resources;
    setup.catalogue = std::move(catalogue);
    return Install(engine, std::move(setup));
}

ScreenSize GameServices::screen() const {
    const engine::Vec2 size = display_->size();
    return {static_cast<int>(size.x), static_cast<int>(size.y)};
}

void GameServices::SetScreen(ScreenSize screen) { display_->Resize(Pixels(screen)); }

GameServices* GameServices::Of(const engine::Engine& engine) {
    // Inactive too: switching the carrier object off must not cut the game off from its store.
    return engine.FindComponent<GameServices>(true);
}

}  // namespace game
