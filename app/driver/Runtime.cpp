#include "app/driver/Runtime.h"

#include <algorithm>
#include <system_error>

#include "engine/ui/EngineTypes.h"

namespace app {

namespace fs = std::filesystem;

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
    std::sort(extra.begin(), extra.end(), [](const std::string& a, const std::string& b) {
        return fs::path(a).filename() < fs::path(b).filename();
    });
    files.insert(files.end(), extra.begin(), extra.end());
    return files;
}

std::unique_ptr<Runtime> Runtime::Create(RuntimeSettings settings, std::string* error) {
    for (const fs::path& dir : settings.sceneDirs) {
        std::error_code ec;
        if (!fs::is_directory(dir, ec)) {
            if (error) *error = "the scene folder " + dir.string() + " does not exist";
            return nullptr;
        }
    }
    std::unique_ptr<Runtime> runtime(new Runtime(std::move(settings)));
    Runtime& r = *runtime;

    engine::RegisterEngineTypes(r.registry_);
    r.engine_ = std::make_unique<engine::Engine>(r.settings_.seed);
    engine::Engine& engine = *r.engine_;
    engine.log().AddSink(engine::Log::StderrSink());
    r.registry_.InstallOperationCaller(engine);

    std::string storeError;
    r.store_ = engine::PreferenceStore::Open(r.settings_.dataDir / kStoreFile, &storeError,
                                             [&log = engine.log()](std::string line) { log.Error(line); });
    if (!r.store_) {
        if (error) *error = "cannot open the preference store: " + storeError;
        return nullptr;
    }

    r.scenes_ = std::make_unique<engine::SceneList>(r.registry_, r.settings_.assetsDir,
                                                    SceneFiles(r.settings_.sceneDirs));
    r.scenes_->Install(engine);
    r.pointer_ = std::make_unique<engine::PointerDispatcher>(engine, r.input_);
    r.SetScreen(r.screen_);

    if (r.settings_.extend) r.settings_.extend(r);
    if (const auto problems = r.registry_.Problems(); !problems.empty()) {
        if (error) *error = "the component registry is wrong: " + problems.front();
        return nullptr;
    }
    return runtime;
}

Runtime::~Runtime() {
    // The dispatcher is the engine's input hook; then the scene's teardown notifications may still read the store,
    // the input and the registry, so the engine goes before them.
    pointer_.reset();
    engine_.reset();
    // The store outlives the engine's log, so its last words go straight to standard error.
    if (store_) store_->onError = engine::PreferenceStore::StderrSink();
}

void Runtime::SetScreen(Screen screen) {
    screen_ = screen;
    if (pointer_) pointer_->SetScreenSize({static_cast<float>(screen.width), static_cast<float>(screen.height)});
}

}  // namespace app
