#pragma once
// What the application hands the game's components: the preference store, the packaged images, the catalogue that
// replaces the authored levels, the UI pointer dispatcher, the key and pointer state, the screen size and the
// platform services (analytics, leaderboard). The app installs it once per engine, on an object kept across scene
// loads, before the first scene loads:
//
//   GameServicesSetup setup{.store = &store, .pointer = &dispatcher, .input = &input, .analytics = &analytics, ...};
//   game::GameServices::Install(engine, setup);
//
// Components made by the scene loader (which only default-constructs them) find it from their creation notification
// with GameServices::Of(engine()). Nothing of it is global: a second engine (a test) has its own.
//
// What the app leaves out is filled in so the game always has something real to talk to: no input state reads as
// nothing held, no platform service is a scriptable double owned here (tests read its calls through
// analyticsDouble()/leaderboardDouble()); only the pointer dispatcher may be absent (null), as nothing could stand in.
//
// Lifetime: everything given by reference or pointer must outlive the engine; the app's runtime owns it all and
// destroys the engine first.
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/input/InputState.h"
#include "engine/store/PreferenceStore.h"
#include "game/puzzle/CatalogueLoader.h"
#include "game/puzzle/ImageResources.h"
#include "services/analytics/Analytics.h"
#include "services/analytics/ScriptedAnalytics.h"
#include "services/leaderboard/Leaderboard.h"
#include "services/leaderboard/ScriptedLeaderboard.h"

namespace engine {
class Engine;
class PointerDispatcher;
}  // namespace engine

namespace game {

// The game's one leaderboard, by the name the services' settings map to an account identifier.
inline constexpr std::string_view kLevelsLeaderboard = "levels";

// The display in pixels, as the app reports it (the 1080x1920 portrait reference until told otherwise).
struct ScreenSize {
    int width = 1080;
    int height = 1920;
};

struct GameServicesSetup {
    engine::PreferenceStore* store = nullptr;  // required
    std::shared_ptr<const ImageResources> images;  // null: no pictures are packaged
    std::optional<Catalogue> catalogue;  // levels that replace the authored ones in every scene
    engine::PointerDispatcher* pointer = nullptr;
    const engine::InputState* input = nullptr;
    ScreenSize screen;
    services::Analytics* analytics = nullptr;
    services::Leaderboard* leaderboard = nullptr;
};

class GameServices : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GameServices";
    static constexpr std::string_view kObjectName = "GameServices";

    explicit GameServices(GameServicesSetup setup);

    engine::PreferenceStore& store() const { return store_; }
    const ImageResources& images() const { return *images_; }
    const std::optional<Catalogue>& catalogue() const { return catalogue_; }

    // The UI input dispatcher, which the game switches off while a screen must not take clicks; null when the app
    // has none (then there is no UI input to switch).
    engine::PointerDispatcher* pointer() const { return pointer_; }
    // Keys and the primary pointer as latched for the current frame: input().pointerWentDown() is "the finger went
    // down this frame", input().KeyWentDown("Escape") the back key.
    const engine::InputState& input() const { return *input_; }
    ScreenSize screen() const { return screen_; }

    services::Analytics& analytics() const { return *analytics_; }
    services::Leaderboard& leaderboard() const { return *leaderboard_; }
    // The doubles made here when the app gave no service of that kind; null when it gave one.
    services::ScriptedAnalytics* analyticsDouble() const { return ownAnalytics_.get(); }
    services::ScriptedLeaderboard* leaderboardDouble() const { return ownLeaderboard_.get(); }

    // The app's side: the display changed (the driver's boot says its size), or a session-wide catalogue was given.
    void SetScreen(ScreenSize screen) { screen_ = screen; }
    void SetCatalogue(std::optional<Catalogue> catalogue) { catalogue_ = std::move(catalogue); }

    // Creates the kept object that carries the services and answers them.
    static GameServices& Install(engine::Engine& engine, GameServicesSetup setup);
    // The short form for tests and tools that need only the store, pictures and catalogue.
    static GameServices& Install(engine::Engine& engine, engine::PreferenceStore& store,
                                 std::shared_ptr<const ImageResources> images = nullptr,
                                 std::optional<Catalogue> catalogue = std::nullopt);
    // The services of an engine; null when the app installed none.
    static GameServices* Of(const engine::Engine& engine);

private:
    engine::PreferenceStore& store_;
    std::shared_ptr<const ImageResources> images_;
    std::optional<Catalogue> catalogue_;
    engine::PointerDispatcher* pointer_;
    engine::InputState ownInput_;
    const engine::InputState* input_;
    ScreenSize screen_;
    std::unique_ptr<services::ScriptedAnalytics> ownAnalytics_;
    std::unique_ptr<services::ScriptedLeaderboard> ownLeaderboard_;
    services::Analytics* analytics_;
    services::Leaderboard* leaderboard_;
};

}  // namespace game
