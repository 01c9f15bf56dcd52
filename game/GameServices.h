#pragma once
// What the application hands the game's components: the preference store, the packaged resources (pictures, fonts,
// sounds), the catalogue that replaces the authored levels, the engine's host (the UI pointer dispatcher, the key and
// pointer state and the screen) and the platform services (analytics, leaderboard, remote database, file storage,
// web fetch, purchasing, adverts, share sheet, address opener) with the store's and the adverts' settings. The app
// installs it once per
// engine, on an object kept across scene loads, before the first scene loads:
//
//   GameServicesSetup setup{.store = &store, .resources = &assets, .host = &host, .services = platform.bundle(), ...};
//   game::GameServices::Install(engine, setup);
//
// Components made by the scene loader (which only default-constructs them) find it from their creation notification
// with GameServices::Of(engine()). Nothing of it is global: a second engine (a test) has its own.
//
// The platform services come in one bundle of interfaces, every one required: the app's (services::PlatformServices),
// or a test's doubles (tests/support/ScriptedServices.h); the game never makes a service of its own. What else the
// app leaves out is filled in: no host means nothing held and a screen of its own (of setup.screen's size), no
// resources means no pictures; only the pointer dispatcher may be absent (null, without a host).
//
// Lifetime: everything given by reference or pointer must outlive the engine; the app's runtime owns it all and
// destroys the engine first.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/backend/ResourceStore.h"
#include "engine/core/Component.h"
#include "engine/core/SingleInstance.h"
#include "engine/input/InputState.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Screen.h"
#include "game/puzzle/CatalogueLoader.h"
#include "services/ServiceBundle.h"
#include "services/StoreSettings.h"
#include "services/remote/RemoteLimits.h"

namespace engine {
class Engine;
class Host;
class PointerDispatcher;
}  // namespace engine

namespace game {

// The game's one leaderboard, by the name the services' settings map to an account identifier.
inline constexpr std::string_view kLevelsLeaderboard = "levels";

// The display in pixels, as the app reports it (the 1080x1920 portrait reference until told otherwise).
struct ScreenSize {
    int width = 1080;
    int height = 1920;
    friend bool operator==(const ScreenSize&, const ScreenSize&) = default;
};

struct GameServicesSetup {
    engine::PreferenceStore* store = nullptr;  // required
    // Null: nothing is packaged (no pictures). Not const: pictures that come at run time (a sponsor's) join it.
    engine::ResourceStore* resources = nullptr;
    std::optional<Catalogue> catalogue;  // levels that replace the authored ones in every scene
    engine::Host* host = nullptr;        // null: no UI input, nothing held, and a screen of `screen`'s size
    ScreenSize screen;
    services::ServiceBundle services;     // required, every one
    services::RemoteLimits remoteLimits;  // the settings' wait bound
    services::StoreSettings storeSettings;  // advert identifiers, the store page
};

class GameServices : public engine::Component, public engine::SingleInstance<GameServices> {
public:
    static constexpr std::string_view kTypeName = "GameServices";
    static constexpr std::string_view kObjectName = "GameServices";

    explicit GameServices(GameServicesSetup setup);

    engine::PreferenceStore& store() const { return store_; }
    // The packaged pictures, fonts and sounds; null when the app gave none.
    const engine::ResourceStore* resources() const { return resources_; }
    // The same store, to keep a picture that came at run time (ResourceStore::AddPicture); null when none.
    engine::ResourceStore* pictures() const { return resources_; }
    const std::optional<Catalogue>& catalogue() const { return catalogue_; }

    // The UI input dispatcher, which the game switches off while a screen must not take clicks; null when the app
    // has none (then there is no UI input to switch).
    engine::PointerDispatcher* pointer() const { return pointer_; }
    // Keys and the primary pointer as latched for the current frame: input().pointerWentDown() is "the finger went
    // down this frame", input().KeyWentDown("Escape") the back key.
    const engine::InputState& input() const { return *input_; }
    // The display, whose `resized` event says when its size changes (a window resized, a device turned).
    engine::Screen& display() const { return *display_; }
    ScreenSize screen() const;

    services::Analytics& analytics() const { return *services_.analytics; }
    services::Leaderboard& leaderboard() const { return *services_.leaderboard; }
    services::RemoteDatabase& remoteDatabase() const { return *services_.remoteDatabase; }
    services::FileStorage& fileStorage() const { return *services_.fileStorage; }
    services::WebFetch& webFetch() const { return *services_.webFetch; }
    const services::RemoteLimits& remoteLimits() const { return remoteLimits_; }

    services::Purchasing& purchasing() const { return *services_.purchasing; }
    services::Advertising& advertising() const { return *services_.advertising; }
    services::ShareSheet& share() const { return *services_.share; }
    services::AddressOpener& addresses() const { return *services_.addresses; }
    const services::StoreSettings& storeSettings() const { return storeSettings_; }

    // The app's side: the display changed (resizes the display, which raises its event), or a session-wide catalogue
    // was given.
    void SetScreen(ScreenSize screen);
    void SetCatalogue(std::optional<Catalogue> catalogue) { catalogue_ = std::move(catalogue); }

    // Creates the kept object that carries the services and answers them.
    static GameServices& Install(engine::Engine& engine, GameServicesSetup setup);
    // The short form for tests and tools that need only the store, the services, resources and catalogue.
    static GameServices& Install(engine::Engine& engine, engine::PreferenceStore& store,
                                 const services::ServiceBundle& services, engine::ResourceStore* resources = nullptr,
                                 std::optional<Catalogue> catalogue = std::nullopt);
    // The services of an engine; null when the app installed none.
    static GameServices* Of(const engine::Engine& engine);

private:
    engine::PreferenceStore& store_;
    engine::ResourceStore* resources_;
    std::optional<Catalogue> catalogue_;
    engine::PointerDispatcher* pointer_;
    engine::InputState ownInput_;
    const engine::InputState* input_;
    std::unique_ptr<engine::Screen> ownDisplay_;  // without a host
    engine::Screen* display_;
    services::ServiceBundle services_;
    services::RemoteLimits remoteLimits_;
    services::StoreSettings storeSettings_;
};

}  // namespace game
