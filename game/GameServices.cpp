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

// The service given, or a double of the service's kind made into `own` when none was.
template <class Service, class Double>
Service* GivenOrOwn(Service* given, std::unique_ptr<Double>& own) {
    if (given) return given;
    own = std::make_unique<Double>();
    return own.get();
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
      display_(setup.host ? &setup.host->screen() : ownDisplay_.get()),
      storeSettings_(std::move(setup.storeSettings)) {
    analytics_ = GivenOrOwn(setup.analytics, ownAnalytics_);
    leaderboard_ = GivenOrOwn(setup.leaderboard, ownLeaderboard_);
    remoteDatabase_ = GivenOrOwn(setup.remoteDatabase, ownDatabase_);
    fileStorage_ = GivenOrOwn(setup.fileStorage, ownStorage_);
    webFetch_ = GivenOrOwn(setup.webFetch, ownWebFetch_);
    remoteLimits_ = setup.remoteLimits;
    purchasing_ = GivenOrOwn(setup.purchasing, ownPurchasing_);
    advertising_ = GivenOrOwn(setup.advertising, ownAdvertising_);
    share_ = GivenOrOwn(setup.share, ownShare_);
    addresses_ = GivenOrOwn(setup.addresses, ownAddresses_);
}

GameServices& GameServices::Install(engine::Engine& engine, GameServicesSetup setup) {
    RequiredStore(setup.store);
    engine::SceneObject& object = engine.CreateObject(std::string(kObjectName));
    object.KeepAcrossSceneLoads();
    auto& services = object.AddComponent<GameServices>(std::move(setup));
    services.PublishFirstInstance();
    return services;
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
    // The first one installed, published so that the components asking every frame need not search the scene; the
    // search stays for one installed after it is gone. Inactive too: switching the carrier object off must not cut
    // the game off from its store.
    if (GameServices* published = Instance(engine); published && !published->IsDestroyed()) return published;
    return engine.FindComponent<GameServices>(true);
}

}  // namespace game
