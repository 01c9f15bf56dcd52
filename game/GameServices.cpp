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

const services::ServiceBundle& RequiredServices(const services::ServiceBundle& services) {
    // Likewise: the app hands every platform service, a test its doubles.
    if (!services.complete()) throw std::invalid_argument("GameServices needs every platform service");
    return services;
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
      services_(RequiredServices(setup.services)),
      remoteLimits_(setup.remoteLimits),
      storeSettings_(std::move(setup.storeSettings)) {}

GameServices& GameServices::Install(engine::Engine& engine, GameServicesSetup setup) {
    RequiredStore(setup.store);
    RequiredServices(setup.services);
    engine::SceneObject& object = engine.CreateObject(std::string(kObjectName));
    object.KeepAcrossSceneLoads();
    auto& services = object.AddComponent<GameServices>(std::move(setup));
    services.PublishFirstInstance();
    return services;
}

GameServices& GameServices::Install(engine::Engine& engine, engine::PreferenceStore& store,
                                    const services::ServiceBundle& services, engine::ResourceStore* resources,
                                    std::optional<Catalogue> catalogue) {
    GameServicesSetup setup;
    setup.store = &store;
    setup.services = services;
    setup.resources = resources;
    setup.catalogue = std::move(catalogue);
    return Install(engine, std::move(setup));
}

// The casts drop any fraction: a width of 1079.6 is answered as 1079.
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
