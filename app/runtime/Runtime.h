#pragma once
// One running session of the game, as both front ends start it: the engine and its host on a backend (the headless
// one unless the front end brings its own), and what the game's components reach through it (the component registry
// with every layer's types, the preference store, the scene list, the packaged resources, the animator controllers,
// the platform services, and the game's GameServices carrying them). Nothing of it is global.
//
//   auto runtime = Runtime::Create(settings, &error);       // engine, types, store, settings, scenes, services
//   runtime->host().SetRenderer(&renderer);                 // a renderer made with runtime->resources()
//   runtime->Boot({.scene = 1, .screen = {1080, 1920}}, &error);  // prefs, catalogue, screen, the scene
//   while (...) runtime->host().RunFrame();
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/backend/Backend.h"
#include "engine/backend/Host.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/core/Engine.h"
#include "engine/platform/FolderLock.h"
#include "engine/reflect/Registry.h"
#include "engine/resources/AssetStore.h"
#include "engine/scene/SceneList.h"
#include "engine/store/PreferenceStore.h"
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
    // The data folder's hold, when the front end took it before it opened anything; else the runtime takes it. The
    // runtime keeps it for its life, so no other game starts on the folder meanwhile.
    std::shared_ptr<const engine::FolderLock> dataFolderHold;
    std::filesystem::path assetsDir;  // the game's assets (scenes/, levels.json, pictures/, sounds/, ...)
    // Where fonts are looked for, first folder first; empty: the assets' fonts/ and the system's Noto fonts.
    std::vector<std::filesystem::path> fontDirs;
    // For tests and content work: a scene file of the same name here replaces the assets' one, and the other scene
    // files here follow the game's scenes in the build list, in name order.
    std::vector<std::filesystem::path> sceneDirs;
    // The world outside; every piece must outlive the runtime. Without a time source the runtime runs on a headless
    // backend of its own (headless()).
    engine::Backend backend;
    // Runs once everything exists and before any scene loads: registers more component types (test components,
    // tools) and may hook into the engine.
    std::function<void(Runtime&)> extend;
};

// Why a runtime could not start: the data folder cannot hold the game's data, another game holds it, or anything else
// (a fault of the program or of its assets).
enum class StartFailure { DataFolder, FolderHeld, Fault };

// "the scene folder DIR does not exist" for the first of the folders that is not one; nullopt when all are.
std::optional<std::string> MissingSceneFolder(const std::vector<std::filesystem::path>& sceneDirs);

// What the first scene starts with.
struct BootRequest {
    int scene = 1;                                    // build index
    game::ScreenSize screen;                          // pixels
    std::optional<game::Catalogue> levels;            // replaces the shipped catalogue for the whole session
    std::vector<engine::PreferenceStore::Entry> prefs;  // written to the store (and saved) before the scene loads
};

class Runtime {
public:
    // The file of the preference store inside the data folder.
    static constexpr const char* kStoreFile = "preferences.sqlite";
    // The services' settings in the assets, and the data folder's file that overrides them.
    static constexpr const char* kSettingsFile = "config/settings.json";
    // Where fonts-noto-core puts the Noto fonts.
    static constexpr const char* kSystemFontDir = "/usr/share/fonts/truetype/noto";

    // Null with one line in *error (and why in *failure) when the session cannot start: the data folder cannot be made
    // or written, another game holds it, the store cannot be opened, a registration is wrong, the shipped settings
    // cannot be read. What the start-up logged (a store moved aside, a settings note, a damaged sound) stays captured
    // in the engine's log until it is read (Log::TakeCaptured) or the capture is stopped.
    static std::unique_ptr<Runtime> Create(RuntimeSettings settings, std::string* error,
                                           StartFailure* failure = nullptr);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // Writes the prefs, installs the catalogue (the request's, else the shipped one), sets the screen and loads the
    // scene. When the scene cannot load, the prefs, the screen and the catalogue go back as they were and the answer
    // is false with one line in *error.
    bool Boot(const BootRequest& request, std::string* error);

    engine::Engine& engine() { return *engine_; }
    engine::Host& host() { return *host_; }
    // The runtime's own headless backend; null when the front end brought a backend.
    engine::HeadlessBackend* headless() { return ownBackend_.get(); }
    engine::Registry& registry() { return registry_; }
    engine::PreferenceStore& store() { return *store_; }
    engine::InputState& input() { return host_->input(); }
    engine::PointerDispatcher& pointer() { return host_->pointer(); }
    const engine::AssetStore& resources() const { return *resources_; }
    const engine::SceneList& scenes() const { return *scenes_; }
    const RuntimeSettings& settings() const { return settings_; }
    services::PlatformServices& services() { return *services_; }
    const services::ServiceSettings& serviceSettings() const { return *serviceSettings_; }
    // What the game's components reach the app through; it lives on a kept object from the start (null only if
    // something destroyed that object).
    game::GameServices* gameServices() const { return gameServices_.Get(); }

    // The screen the layout is made for, in pixels (the 1080x1920 portrait reference until told otherwise).
    using Screen = game::ScreenSize;
    Screen screen() const;
    void SetScreen(Screen screen);

    // The catalogue the game plays from assets/levels.json. A file that cannot be used is logged (one error line
    // naming the file and the entry) and answers an empty catalogue, so the game starts no round on it.
    game::Catalogue LoadShippedCatalogue();

    // The scene files by build index, after the scene folders' replacements and additions.
    static std::vector<std::string> SceneFiles(const std::vector<std::filesystem::path>& sceneDirs);

private:
    explicit Runtime(RuntimeSettings settings) : settings_(std::move(settings)) {}

    // Why the start-up stopped.
    struct StartError {
        StartFailure kind;
        std::string line;
    };
    // The start-up, in the order of need; each step that can fail answers why when it does.
    std::optional<StartError> Start();
    std::optional<StartError> TakeDataFolder(std::string* note);
    void StartEngine();
    std::optional<StartError> OpenStore();
    std::optional<StartError> StartServices();
    void InstallGameServices();
    std::optional<StartError> CheckRegistry();
    bool LoadServiceSettings(std::string* error);
    void RegisterTypes();
    void InstallSpeakers();
    // Sets every entry and saves.
    void WritePrefs(const std::vector<engine::PreferenceStore::Entry>& entries);
    // Failures the services and the resources meet: to the engine's log while it exists, else standard error.
    void ReportError(const std::string& line);

    // Declared in the order of need; destroyed the other way round (see ~Runtime).
    RuntimeSettings settings_;
    std::unique_ptr<engine::HeadlessBackend> ownBackend_;
    engine::Backend backend_;
    engine::Registry registry_;
    std::shared_ptr<const engine::EventCallResolver> animationCalls_;
    std::unique_ptr<engine::AnimatorControllerLibrary> animators_;
    std::unique_ptr<engine::AssetStore> resources_;
    std::shared_ptr<const engine::FolderLock> dataFolderHold_;  // let go of only once the store is closed
    std::unique_ptr<engine::PreferenceStore> store_;
    std::optional<services::ServiceSettings> serviceSettings_;
    std::unique_ptr<services::PlatformServices> services_;
    std::unique_ptr<engine::SceneList> scenes_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::Host> host_;
    engine::Handle<game::GameServices> gameServices_;
};

}  // namespace app
