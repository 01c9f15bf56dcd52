#include "app/runtime/Runtime.h"

#include <algorithm>
#include <cstdio>
#include <system_error>
#include <type_traits>
#include <variant>

#include "app/runtime/DataFolder.h"
#include "engine/anim/AnimTypes.h"
#include "engine/anim/RegistryEventCalls.h"
#include "engine/audio/AudioTypes.h"
#include "engine/audio/Speakers.h"
#include "engine/net/NetworkStatusService.h"
#include "engine/ui/EngineTypes.h"
#include "game/GameTypes.h"
#include "tools/ToolsTypes.h"
#include "tools/pool/ObjectCopier.h"

namespace app {

namespace fs = std::filesystem;

// A file's position in the result is its build index, so a replacement overwrites its entry in
// place and new files go after the default ones.
std::vector<std::string> Runtime::SceneFiles(const std::vector<fs::path>& sceneDirs) {
    // Plain names are read from the assets' scenes/ folder by the scene list; a replacement is an absolute path,
    // which a path join keeps as it is.
    std::vector<std::string> files = engine::SceneList::DefaultFiles();
    std::vector<std::string> extra;
    // Walked backwards so the first folder has the last word. With folders A and B both holding
    // Extra.json, B's path is added first and A's then overwrites it.
    for (auto it = sceneDirs.rbegin(); it != sceneDirs.rend(); ++it) {
        std::error_code ec;
        std::vector<fs::path> found;
        // A directory error ends the loop without throwing; the files found up to then are still
        // used.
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
    // Compares file names, not whole paths, so where a folder lies on disk does not change the
    // build indexes of its scenes.
    std::sort(extra.begin(), extra.end(), [](const std::string& a, const std::string& b) {
        return fs::path(a).filename() < fs::path(b).filename();
    });
    files.insert(files.end(), extra.begin(), extra.end());
    return files;
}

// Runs before the engine exists. The order inside matters too: the animator library takes the
// event calls, the animation types take the library, and the audio types take the clips of the
// asset store.
void Runtime::RegisterTypes() {
    engine::RegisterEngineTypes(registry_);
    CorvelTools::RegisterToolsTypes(registry_);
    animationCalls_ = std::make_shared<engine::RegistryEventCalls>(registry_);
    animators_ = std::make_unique<engine::AnimatorControllerLibrary>(settings_.assetsDir / "animators",
                                                                     "assets/animators", animationCalls_);
    engine::RegisterAnimTypes(registry_, *animators_);
    std::vector<fs::path> fontDirs = settings_.fontDirs;
    if (fontDirs.empty()) fontDirs = {settings_.assetsDir / "fonts", kSystemFontDir};
    resources_ = std::make_unique<engine::AssetStore>(settings_.assetsDir, fontDirs,
                                                      [this](const std::string& line) { ReportError(line); });
    engine::RegisterAudioTypes(registry_, resources_->clips());
    game::RegisterGameTypes(registry_);
}

// Tries the shipped settings with the player's overrides, then the shipped ones alone. It fails
// only when the second attempt fails too. The fallback is logged, so engine_ must already be set.
bool Runtime::LoadServiceSettings(std::string* error) {
    const fs::path shipped = settings_.assetsDir / kSettingsFile;
    const fs::path overrides = settings_.dataDir / services::ServiceSettings::kFileName;
    std::string why;
    serviceSettings_ = services::ServiceSettings::Load(shipped, overrides, &why);
    if (serviceSettings_) return true;
    // The data folder's file is the player's to edit: a broken one costs its overrides, not the game.
    std::string shippedWhy;
    serviceSettings_ = services::ServiceSettings::Load(shipped, {}, &shippedWhy);
    if (!serviceSettings_) {
        if (error) *error = "cannot read the services' settings: " + shippedWhy;
        return false;
    }
    engine_->log().Error(why + "; the shipped settings are used without it");
    return true;
}

// Resetting engine_ clears the pointer before the engine is deleted, so a line reported during the
// engine's teardown goes to standard error, not to a log that is being destroyed.
void Runtime::ReportError(const std::string& line) {
    if (engine_)
        engine_->log().Error(line);
    else
        std::fprintf(stderr, "error: %s\n", line.c_str());
}

std::optional<std::string> MissingSceneFolder(const std::vector<fs::path>& sceneDirs) {
    for (const fs::path& dir : sceneDirs) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) return "the scene folder " + dir.string() + " does not exist";
    }
    return std::nullopt;
}

std::unique_ptr<Runtime> Runtime::Create(RuntimeSettings settings, std::string* error, StartFailure* failure) {
    std::optional<StartError> failed;
    std::unique_ptr<Runtime> runtime;
    if (std::optional<std::string> missing = MissingSceneFolder(settings.sceneDirs)) {
        failed = StartError{StartFailure::Fault, std::move(*missing)};
    } else {
        runtime.reset(new Runtime(std::move(settings)));
        failed = runtime->Start();
    }
    if (!failed) return runtime;
    if (error) *error = std::move(failed->line);
    if (failure) *failure = failed->kind;
    return nullptr;
}

std::optional<Runtime::StartError> Runtime::Start() {
    // The folder first, before anything is read from it or written to it.
    std::string holdNote;
    if (std::optional<StartError> failed = TakeDataFolder(&holdNote)) return failed;
    StartEngine();
    if (!holdNote.empty()) engine_->log().Error(holdNote);
    RegisterTypes();
    registry_.InstallOperationCaller(*engine_);
    // The object pool copies its templates through the registry.
    CorvelTools::ObjectCopier::Install(*engine_, registry_);
    if (std::optional<StartError> failed = OpenStore()) return failed;
    if (std::optional<StartError> failed = StartServices()) return failed;
    scenes_ = std::make_unique<engine::SceneList>(registry_, settings_.assetsDir, SceneFiles(settings_.sceneDirs));
    scenes_->Install(*engine_);
    host_ = std::make_unique<engine::Host>(*engine_, backend_);
    InstallSpeakers();
    InstallGameServices();
    if (settings_.extend) settings_.extend(*this);
    return CheckRegistry();
}

std::optional<Runtime::StartError> Runtime::TakeDataFolder(std::string* note) {
    std::string folderError;
    if (!PrepareDataFolder(settings_.dataDir, &folderError)) return StartError{StartFailure::DataFolder, folderError};
    dataFolderHold_ = std::move(settings_.dataFolderHold);
    if (dataFolderHold_) return std::nullopt;
    DataFolderHold hold = HoldDataFolder(settings_.dataDir);
    switch (hold.refusal) {
        case DataFolderHold::Refusal::Held: return StartError{StartFailure::FolderHeld, hold.line};
        case DataFolderHold::Refusal::Unwritable: return StartError{StartFailure::DataFolder, hold.line};
        case DataFolderHold::Refusal::None: break;
    }
    dataFolderHold_ = std::move(hold.lock);
    *note = std::move(hold.line);
    return std::nullopt;
}

void Runtime::StartEngine() {
    backend_ = settings_.backend;
    if (!backend_.time) {
        ownBackend_ = std::make_unique<engine::HeadlessBackend>();
        backend_ = ownBackend_->parts();
    }
    // The engine and its log come first, so every line of the start-up (the resources, the store, the settings)
    // is in the log; they are kept there for whoever reads it (the driver's log verb), and a front end that reads
    // none stops the capture.
    engine_ = std::make_unique<engine::Engine>(settings_.seed);
    engine_->log().AddSink(engine::Log::StderrSink());
    engine_->log().StartCapture();
}

std::optional<Runtime::StartError> Runtime::OpenStore() {
    std::string storeError;
    store_ = engine::PreferenceStore::Open(settings_.dataDir / kStoreFile, &storeError,
                                           [&log = engine_->log()](std::string line) { log.Error(line); });
    if (store_) return std::nullopt;
    return StartError{StartFailure::DataFolder, "cannot use the data folder " + settings_.dataDir.string() +
                                                    ": the preference store cannot be opened (" + storeError + ")"};
}

std::optional<Runtime::StartError> Runtime::StartServices() {
    std::string settingsError;
    if (!LoadServiceSettings(&settingsError)) return StartError{StartFailure::Fault, settingsError};
    if (settings_.services == RuntimeSettings::Services::Scripted)
        services_ = services::PlatformServices::Scripted(&*serviceSettings_);
    else
        services_ = services::PlatformServices::Desktop(*serviceSettings_, settings_.dataDir, *store_,
                                                        [this](std::string line) { ReportError(line); });
    for (const std::string& line : serviceSettings_->notes) engine_->log().Error(line);
    for (const std::string& line : services_->storeNotes()) engine_->log().Error(line);
    // The tools' network status reaches the network (or, headless, the probe double) through the engine.
    engine::InstallNetworkStatus(*engine_, &services_->networkStatus());
    return std::nullopt;
}

void Runtime::InstallGameServices() {
    // Before any scene loads, so the game's components find it from their very first notification.
    game::GameServicesSetup setup;
    setup.store = store_.get();
    setup.resources = resources_.get();
    setup.host = host_.get();
    setup.services = services_->bundle();
    setup.remoteLimits = serviceSettings_->remote.limits;
    setup.storeSettings = services_->storeSettings();
    gameServices_ = game::GameServices::Install(*engine_, std::move(setup)).handleAs<game::GameServices>();
}

std::optional<Runtime::StartError> Runtime::CheckRegistry() {
    const auto problems = registry_.Problems();
    if (problems.empty()) return std::nullopt;
    for (const std::string& line : problems) engine_->log().Error("component registry: " + line);
    return StartError{StartFailure::Fault,
                      "the component registry is wrong: " + problems.front() +
                          (problems.size() > 1 ? " (and " + std::to_string(problems.size() - 1) + " more, logged)" : "")};
}

void Runtime::InstallSpeakers() {
    if (!backend_.audio) return;
    // The sources of every scene play through it, so it stays across scene loads.
    engine::SceneObject& object = engine_->CreateObject("Speakers");
    object.KeepAcrossSceneLoads();
    object.AddComponent<engine::Speakers>().SetOutput(backend_.audio);
    // Clips are decoded by the output the first time they play, not here: decoding them all would hold up the first
    // frame for sounds that may play much later. (What the listing met was said through the resources' report.)
}

Runtime::~Runtime() {
    // The scene's teardown notifications may still read the host's input and screen, the store, the services and the
    // registry, so the engine goes before them; the host stops being the engine's first.
    if (host_) host_->Detach();
    engine_.reset();
    host_.reset();
    // The store outlives the engine's log, so its last words go straight to standard error.
    if (store_) store_->onError = engine::PreferenceStore::StderrSink();
}

game::Catalogue Runtime::LoadShippedCatalogue() {
    std::string error;
    std::optional<game::Catalogue> catalogue =
        game::LoadCatalogueFile(settings_.assetsDir / "levels.json", "assets/levels.json", &error, &engine_->log());
    if (catalogue) return std::move(*catalogue);
    engine_->log().Error(error + "; no round can start until the catalogue is mended");
    return {};
}

Runtime::Screen Runtime::screen() const {
    // The casts drop any fraction, so a width of 1080.5 reads back as 1080.
    const engine::Vec2 size = host_->screen().size();
    return {static_cast<int>(size.x), static_cast<int>(size.y)};
}

void Runtime::SetScreen(Screen screen) {
    host_->screen().Resize({static_cast<float>(screen.width), static_cast<float>(screen.height)});
}

// Adds or overwrites the given keys and leaves the others alone, so restoring an earlier state
// needs a DeleteAll first.
void Runtime::WritePrefs(const std::vector<engine::PreferenceStore::Entry>& entries) {
    for (const auto& entry : entries) {
        std::visit(
            [&](const auto& value) {
                using V = std::decay_t<decltype(value)>;
                // The stored type follows the variant's alternative; whatever is neither int64_t
                // nor double is written as a string.
                if constexpr (std::is_same_v<V, int64_t>) store_->SetInt(entry.key, value);
                else if constexpr (std::is_same_v<V, double>) store_->SetFloat(entry.key, value);
                else store_->SetString(entry.key, value);
            },
            entry.value);
    }
    // One save after the loop covers all the entries.
    store_->Save();
}

bool Runtime::Boot(const BootRequest& request, std::string* error) {
    // Tested before anything is changed, so this failure needs no undoing.
    game::GameServices* services = gameServices();
    if (!services) {
        if (error) *error = "the game's services are gone (their object was destroyed)";
        return false;
    }
    // Everything is set first; a scene that fails to load puts it all back as it was.
    const std::vector<engine::PreferenceStore::Entry> before = store_->Entries();
    if (!request.prefs.empty()) WritePrefs(request.prefs);
    const Screen oldScreen = screen();
    // Kept as an optional, so having had no catalogue at all can be restored too.
    std::optional<game::Catalogue> oldCatalogue = services->catalogue();
    SetScreen(request.screen);
    services->SetCatalogue(request.levels ? *request.levels : LoadShippedCatalogue());

    std::string why;
    if (!engine_->LoadScene(request.scene, &why)) {
        if (!request.prefs.empty()) {
            // Clears keys that the request introduced. If the store held a=1 and the request wrote
            // a=2 and b=3, writing the old entries back alone would leave b behind.
            store_->DeleteAll();
            WritePrefs(before);
        }
        SetScreen(oldScreen);
        services->SetCatalogue(std::move(oldCatalogue));
        if (error) *error = why;
        return false;
    }
    return true;
}

}  // namespace app
