#pragma once
// What the application hands the game's components: the preference store, the packaged resources (pictures, fonts,
// sounds), the catalogue that replaces the authored levels, the engine's host (the UI pointer dispatcher, the key and
// pointer state and the screen) and the platform services (analytics, leaderboard, remote database, file storage,
// web fetch, purchasing, adverts, share sheet, address opener) with the store's and the adverts' settings. The app
// installs it once per
// engine, on an object kept across scene loads, before the first scene loads:
//
//   GameServicesSetup setup{.store = &store, .resources = &assets, .host = &host, .analytics = &analytics, ...};
//   game::GameServices::Install(engine, setup);
//
// Components made by the scene loader (which only default-constructs them) find it from their creation notification
// with GameServices::Of(engine()). Nothing of it is global: a second engine (a test) has its own.
//
// What the app leaves out is filled in so the game always has something real to talk to: no host means nothing held
// and a screen of its own (of setup.screen's size), no resources means no pictures, no platform service is a
// scriptable double owned here (tests read its calls through analyticsDouble()/leaderboardDouble()); only the pointer
// dispatcher may be absent (null, without a host), as nothing could stand in.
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
#include "services/analytics/Analytics.h"
#include "services/analytics/ScriptedAnalytics.h"
#include "services/leaderboard/Leaderboard.h"
#include "services/leaderboard/ScriptedLeaderboard.h"
#include "services/StoreSettings.h"
#include "services/address/ScriptedAddressOpener.h"
#include "services/advertising/ScriptedAdvertising.h"
#include "services/purchasing/ScriptedPurchasing.h"
#include "services/remote/FileStorage.h"
#include "services/remote/RemoteDatabase.h"
#include "services/remote/RemoteLimits.h"
#include "services/remote/ScriptedDatabase.h"
#include "services/remote/ScriptedStorage.h"
#include "services/remote/ScriptedWebFetch.h"
#include "services/remote/WebFetch.h"
#include "services/share/ScriptedShareSheet.h"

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
    services::Analytics* analytics = nullptr;
    services::Leaderboard* leaderboard = nullptr;
    services::RemoteDatabase* remoteDatabase = nullptr;
    services::FileStorage* fileStorage = nullptr;
    services::WebFetch* webFetch = nullptr;
    services::RemoteLimits remoteLimits;  // the settings' wait bound
    services::Purchasing* purchasing = nullptr;
    services::Advertising* advertising = nullptr;
    services::ShareSheet* share = nullptr;
    services::AddressOpener* addresses = nullptr;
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

    services::Analytics& analytics() const { return *analytics_; }
    services::Leaderboard& leaderboard() const { return *leaderboard_; }
    // The doubles made here when the app gave no service of that kind; null when it gave one.
    services::ScriptedAnalytics* analyticsDouble() const { return ownAnalytics_.get(); }
    services::ScriptedLeaderboard* leaderboardDouble() const { return ownLeaderboard_.get(); }
    services::RemoteDatabase& remoteDatabase() const { return *remoteDatabase_; }
    services::FileStorage& fileStorage() const { return *fileStorage_; }
    services::WebFetch& webFetch() const { return *webFetch_; }
    const services::RemoteLimits& remoteLimits() const { return remoteLimits_; }
    services::ScriptedDatabase* databaseDouble() const { return ownDatabase_.get(); }
    services::ScriptedStorage* storageDouble() const { return ownStorage_.get(); }
    services::ScriptedWebFetch* webFetchDouble() const { return ownWebFetch_.get(); }

    services::Purchasing& purchasing() const { return *purchasing_; }
    services::Advertising& advertising() const { return *advertising_; }
    services::ShareSheet& share() const { return *share_; }
    services::AddressOpener& addresses() const { return *addresses_; }
    const services::StoreSettings& storeSettings() const { return storeSettings_; }
    services::ScriptedPurchasing* purchasingDouble() const { return ownPurchasing_.get(); }
    services::ScriptedAdvertising* advertisingDouble() const { return ownAdvertising_.get(); }
    services::ScriptedShareSheet* shareDouble() const { return ownShare_.get(); }
    services::ScriptedAddressOpener* addressesDouble() const { return ownAddresses_.get(); }

    // The app's side: the display changed (resizes the display, which raises its event), or a session-wide catalogue
    // was given.
    void SetScreen(ScreenSize screen);
    void SetCatalogue(std::optional<Catalogue> catalogue) { catalogue_ = std::move(catalogue); }

    // Creates the kept object that carries the services and answers them.
    static GameServices& Install(engine::Engine& engine, GameServicesSetup setup);
    // The short form for tests and tools that need only the store, resources and catalogue.
    static GameServices& Install(engine::Engine& engine, engine::PreferenceStore& store,
                                 engine::ResourceStore* resources = nullptr,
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
    std::unique_ptr<services::ScriptedAnalytics> ownAnalytics_;
    std::unique_ptr<services::ScriptedLeaderboard> ownLeaderboard_;
    services::Analytics* analytics_;
    services::Leaderboard* leaderboard_;
    std::unique_ptr<services::ScriptedDatabase> ownDatabase_;
    std::unique_ptr<services::ScriptedStorage> ownStorage_;
    std::unique_ptr<services::ScriptedWebFetch> ownWebFetch_;
    services::RemoteDatabase* remoteDatabase_;
    services::FileStorage* fileStorage_;
    services::WebFetch* webFetch_;
    services::RemoteLimits remoteLimits_;
    std::unique_ptr<services::ScriptedPurchasing> ownPurchasing_;
    std::unique_ptr<services::ScriptedAdvertising> ownAdvertising_;
    std::unique_ptr<services::ScriptedShareSheet> ownShare_;
    std::unique_ptr<services::ScriptedAddressOpener> ownAddresses_;
    services::Purchasing* purchasing_;
    services::Advertising* advertising_;
    services::ShareSheet* share_;
    services::AddressOpener* addresses_;
    services::StoreSettings storeSettings_;
};

}  // namespace game
