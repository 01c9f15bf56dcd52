#pragma once
// One running session of the game: the engine and what the game's components reach through it (the component
// registry with every layer's types, the preference store, the pointer dispatcher, the scene list, the key and
// pointer state, the animator controllers and sounds, the platform services, and the game's GameServices carrying
// them). The headless driver builds one and the window front end will too; nothing of it is global.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneList.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/PointerDispatcher.h"
#include "game/GameServices.h"
#include "game/puzzle/CatalogueLoader.h"
#include "services/PlatformServices.h"
#include "services/ServiceSettings.h"

namespace app {

class Runtime;

struct RuntimeSettings {
    // The real desktop services for a player; the scriptable doubles for the headless driver and tests.
    enum class Services { Desktop, Scripted };

    uint64_t seed = 1;
    Services services = Services::Desktop;
    std::filesystem::path dataDir;    // the preference store lives here
    std::filesystem::path assetsDir;  // the game's assets (scenes/, levels.json, ...)
    // For tests and content work: a scene file of the same name here replaces the assets' one, and the other scene
    // files here follow the game's scenes in the build list, in name order.
    std::vector<std::filesystem::path> sceneDirs;
    // Runs once everything exists and before any scene loads: registers more component types (test components,
    // tools) and may hook into the engine.
    std::function<void(Runtime&)> extend;
};

class Runtime {
public:
    // The file of the preference store inside the data folder.
    static constexpr const char* kStoreFile = "preferences.sqlite";
    // The services' settings in the assets, and the data folder's file that overrides them.
    static constexpr const char* kSettingsFile = "config/settings.json";

    // Null with one line in *error when the session cannot start (the store cannot be opened, a registration is
    // wrong, the shipped settings cannot be read).
    static std::unique_ptr<Runtime> Create(RuntimeSettings settings, std::string* error);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    engine::Engine& engine() { return *engine_; }
    engine::Registry& registry() { return registry_; }
    engine::PreferenceStore& store() { return *store_; }
    engine::InputState& input() { return input_; }
    engine::PointerDispatcher& pointer() { return *pointer_; }
    const engine::SceneList& scenes() const { return *scenes_; }
    const RuntimeSettings& settings() const { return settings_; }
    services::PlatformServices& services() { return *services_; }
    const services::ServiceSettings& serviceSettings() const { return *serviceSettings_; }
    // What the game's components reach the app through; it lives on a kept object from the start (null only if
    // something destroyed that object).
    game::GameServices* gameServices() const { return gameServices_.Get(); }

    // The screen the layout is made for, in pixels (the 1080x1920 portrait reference until told otherwise).
    using Screen = game::ScreenSize;
    const Screen& screen() const { return screen_; }
    void SetScreen(Screen screen);

    // The catalogue the game plays from assets/levels.json. A file that cannot be used is logged (one error line
    // naming the file and the entry) and answers an empty catalogue, so the game starts no round on it.
    game::Catalogue LoadShippedCatalogue();

    // The scene files by build index, after the scene folders' replacements and additions.
    static std::vector<std::string> SceneFiles(const std::vector<std::filesystem::path>& sceneDirs);

private:
    explicit Runtime(RuntimeSettings settings) : settings_(std::move(settings)) {}

    bool LoadServiceSettings(std::string* error);
    void RegisterTypes();
    // Failures the services meet while the game runs: to the engine's log while it exists, else standard error.
    void ReportServiceError(const std::string& line);

    // Declared in the order of need; destroyed the other way round (see ~Runtime).
    RuntimeSettings settings_;
    engine::Registry registry_;
    std::shared_ptr<const engine::EventCallResolver> animationCalls_;
    std::unique_ptr<engine::AnimatorControllerLibrary> animators_;
    std::unique_ptr<engine::AudioClipLibrary> clips_;
    engine::InputState input_;
    std::unique_ptr<engine::PreferenceStore> store_;
    std::optional<services::ServiceSettings> serviceSettings_;
    std::unique_ptr<services::PlatformServices> services_;
    std::unique_ptr<engine::SceneList> scenes_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::PointerDispatcher> pointer_;
    engine::Handle<game::GameServices> gameServices_;
    Screen screen_;
};

}  // namespace app
