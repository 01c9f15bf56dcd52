/*
 * Builds the running program in one call, Create, and takes it down in the destructor. Create goes
 * from type registration to the engine, preference store, settings, services, scene list, pointer
 * input and game services, with later stages using what earlier ones made, and returns null with a
 * message at the first stage that cannot go on. Broken setting overrides or an unreadable level
 * catalogue are logged instead, and the program runs without them. Teardown removes the input hook
 * and then the engine while the rest is still alive for the scene's last notifications.
 */
#include "app/driver/Runtime.h"

#include <algorithm>
#include <cstdio>
#include <system_error>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/RegistryEventCalls.h"
#include "engine/audio/AudioTypes.h"
#include "engine/ui/EngineTypes.h"
#include "game/GameTypes.h"
#include "tools/ToolsTypes.h"

namespace app {

namespace fs = std::filesystem;

// A file with a default scene's name takes that scene's place in the list; the others follow the
// defaults, sorted by file name. Folders are read last to first: if a and b, given in that order,
// both hold Menu.json, b's is entered first and a's then overwrites it.
std::vector<std::string> Runtime::SceneFiles(const std::vector<fs::path>& sceneDirs) {
    // Plain names are read from the assets' scenes/ folder by the scene list; a replacement is an absolute path,
    // which a path join keeps as it is.
    std::vector<std::string> files = engine::SceneList::DefaultFiles();
    std::vector<std::string> extra;
    for (auto it = sceneDirs.rbegin(); it != sceneDirs.rend(); ++it) {
        std::error_code ec;
        std::vector<fs::path> found;
        for (fs::directory_iterator entry(*it, ec), end; !ec && entry != end; entry.increment(ec))
            if (entry->path().extension() == ".json" && entry->is_regular_file(ec)) found.push_back(entry->path());
        std::sort(found.begin(), found.end());
        for (const fs::path& file : found) {
            const std::string absolute = fs::absolute(file, ec).lexically_normal().string();
            const std::string name = file.filename().string();
            bool replaced = false;
            for (auto& f : files) {
                if (fs::path(f).filename() == name) {
                    f = absolute;  // later folders on the command line yield to earlier ones
                    replaced = true;
                }
            }
            for (auto& f : extra) {
                if (fs::path(f).filename() == name) {
                    f = absolute;
                    replaced = true;
                }
            }
            if (!replaced) extra.push_back(absolute);
        }
    }
    // The names in extra are unique by now, since a repeat overwrites in place, so the sort has no
    // ties and its result does not depend on the order of reading.
    std::sort(extra.begin(), extra.end(), [](const std::string& a, const std::string& b) {
        return fs::path(a).filename() < fs::path(b).filename();
    });
    files.insert(files.end(), extra.begin(), extra.end());
    return files;
}

void Runtime::RegisterTypes() {
    engine::RegisterEngineTypes(registry_);
    CorvelTools::RegisterToolsTypes(registry_);
    // The animator library takes the event calls, and the animation types take the library, so
    // this order must hold; in the same way the clip library comes before the audio types.
    animationCalls_ = std::make_shared<engine::RegistryEventCalls>(registry_);
    animators_ = std::make_unique<engine::AnimatorControllerLibrary>(settings_.assetsDir / "animators",
                                                                     "assets/animators", animationCalls_);
    engine::RegisterAnimTypes(registry_, *animators_);
    // A build without sounds has no folder to list; that is no problem until a scene names a clip.
    std::error_code ec;
    const fs::path sounds = settings_.assetsDir / "sounds";
    clips_ = fs::is_directory(sounds, ec) ? std::make_unique<engine::AudioClipLibrary>(sounds, "assets/sounds")
                                          : std::make_unique<engine::AudioClipLibrary>();
    engine::RegisterAudioTypes(registry_, *clips_);
    game::RegisterGameTypes(registry_);
}

bool Runtime::LoadServiceSettings(std::string* error) {
    const fs::path shipped = settings_.assetsDir / kSettingsFile;
    const fs::path overrides = settings_.dataDir / services::ServiceSettings::kFileName;
    std::string why;
    serviceSettings_ = services::ServiceSettings::Load(shipped, overrides, &why);
    if (serviceSettings_) return true;
    // The data folder's file is the player's to edit: a broken one costs its overrides, not the game.
    std::string shippedWhy;
    // Loading the shipped file alone shows which file is at fault: if this fails too, the start is
    // given up; otherwise the first message goes to the log, which needs engine_ to exist by now.
    serviceSettings_ = services::ServiceSettings::Load(shipped, {}, &shippedWhy);
    if (!serviceSettings_) {
        if (error) *error = "cannot read the services' settings: " + shippedWhy;
        return false;
    }
    engine_->log().Error(why + "; the shipped settings are used without it");
    return true;
}

void Runtime::ReportServiceError(const std::string& line) {
    // Services may report when there is no engine, as after the destructor has reset it; the line
    // then goes to standard error.
    if (engine_)
        engine_->log().Error(line);
    else
        std::fprintf(stderr, "error: %s\n", line.c_str());
}

std::unique_ptr<Runtime> Runtime::Create(RuntimeSettings settings, std::string* error) {
    for (const fs::path& dir : settings.sceneDirs) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            if (error) *error = "the scene folder " + dir.string() + " does not exist";
            return nullptr;
        }
    }
    // From here on, returning null destroys a partly built Runtime, so the destructor must cope
    // with members that were never set.
    std::unique_ptr<Runtime> runtime(new Runtime(std::move(settings)));
    Runtime& r = *runtime;

    r.RegisterTypes();
    r.engine_ = std::make_unique<engine::Engine>(r.settings_.seed);
    engine::Engine& engine = *r.engine_;
    engine.log().AddSink(engine::Log::StderrSink());
    r.registry_.InstallOperationCaller(engine);

    std::string storeError;
    // The callback holds the engine's log by reference and must not run once the engine is gone,
    // so the destructor gives the store another onError.
    r.store_ = engine::PreferenceStore::Open(r.settings_.dataDir / kStoreFile, &storeError,
                                             [&log = engine.log()](std::string line) { log.Error(line); });
    if (!r.store_) {
        if (error) *error = "cannot open the preference store: " + storeError;
        return nullptr;
    }
    if (!r.LoadServiceSettings(error)) return nullptr;
    // The desktop services' error callback keeps the Runtime's address instead of the log, so it
    // works without an engine; moving the unique_ptr does not change that address.
    if (r.settings_.services == RuntimeSettings::Services::Scripted)
        r.services_ = services::PlatformServices::Scripted();
    else
        r.services_ = services::PlatformServices::Desktop(*r.serviceSettings_, r.settings_.dataDir, *r.store_,
                                                          [raw = &r](std::string line) { raw->ReportServiceError(line); });

    r.scenes_ = std::make_unique<engine::SceneList>(r.registry_, r.settings_.assetsDir,
                                                    SceneFiles(r.settings_.sceneDirs));
    r.scenes_->Install(engine);
    r.pointer_ = std::make_unique<engine::PointerDispatcher>(engine, r.input_);

    // Before any scene loads, so the game's components find it from their very first notification.
    game::GameServicesSetup setup;
    // The setup takes plain pointers: the Runtime stays the owner and must keep these objects
    // alive for as long as the game uses them.
    setup.store = r.store_.get();
    setup.pointer = r.pointer_.get();
    setup.input = &r.input_;
    setup.screen = r.screen_;
    setup.analytics = &r.services_->analytics();
    setup.leaderboard = &r.services_->leaderboard();
    r.gameServices_ = game::GameServices::Install(engine, std::move(setup)).handleAs<game::GameServices>();
    r.SetScreen(r.screen_);

    // extend runs before the registry check, so types that it registers are checked too.
    if (r.settings_.extend) r.settings_.extend(r);
    if (const auto problems = r.registry_.Problems(); !problems.empty()) {
        for (const std::string& line : problems) engine.log().Error("component registry: " + line);
        if (error)
            *error = "the component registry is wrong: " + problems.front() +
                     (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more, logged)" : "");
        return nullptr;
    }
    return runtime;
}

Runtime::~Runtime() {
    // The dispatcher is the engine's input hook; then the scene's teardown notifications may still read the store,
    // the input, the services and the registry, so the engine goes before them.
    pointer_.reset();
    engine_.reset();
    // The store outlives the engine's log, so its last words go straight to standard error.
    if (store_) store_->onError = engine::PreferenceStore::StderrSink();
}

// Failure comes back as an empty catalogue and a log line, so the caller gets no other sign of it.
game::Catalogue Runtime::LoadShippedCatalogue() {
    std::string error;
    std::optional<game::Catalogue> catalogue =
        game::LoadCatalogueFile(settings_.assetsDir / "levels.json", "assets/levels.json", &error, &engine_->log());
    if (catalogue) return std::move(*catalogue);
    engine_->log().Error(error + "; no round can start until the catalogue is mended");
    return {};
}

// May be called before the dispatcher or the game services exist: screen_ keeps the size, and
// Create passes it on once both are made.
void Runtime::SetScreen(Screen screen) {
    screen_ = screen;
    if (pointer_) pointer_->SetScreenSize({static_cast<float>(screen.width), static_cast<float>(screen.height)});
    if (game::GameServices* services = gameServices()) services->SetScreen(screen);
}

}  // namespace app
