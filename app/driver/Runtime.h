#pragma once
// One running session of the game: the engine and what the game's components reach through it (the component
// registry, the preference store, the pointer dispatcher, the scene list, the key and pointer state). The headless
// driver builds one and the window front end will too; nothing of it is global.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/input/InputState.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneList.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/PointerDispatcher.h"

namespace app {

class Runtime;

struct RuntimeSettings {
    uint64_t seed = 1;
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

    // Null with one line in *error when the session cannot start (the store cannot be opened, a registration is
    // wrong).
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

    // The screen the layout is made for, in pixels (the 1080x1920 portrait reference until told otherwise).
    struct Screen {
        int width = 1080;
        int height = 1920;
    };
    const Screen& screen() const { return screen_; }
    void SetScreen(Screen screen);

    // Level records replacing the authored catalogue for the whole session, when a script gives them.
    std::optional<nlohmann::json> levels;

    // The scene files by build index, after the scene folders' replacements and additions.
    static std::vector<std::string> SceneFiles(const std::vector<std::filesystem::path>& sceneDirs);

private:
    explicit Runtime(RuntimeSettings settings) : settings_(std::move(settings)) {}

    // Declared in the order of need; destroyed the other way round (see ~Runtime).
    RuntimeSettings settings_;
    engine::Registry registry_;
    engine::InputState input_;
    std::unique_ptr<engine::PreferenceStore> store_;
    std::unique_ptr<engine::SceneList> scenes_;
    std::unique_ptr<engine::Engine> engine_;
    std::unique_ptr<engine::PointerDispatcher> pointer_;
    Screen screen_;
};

}  // namespace app
