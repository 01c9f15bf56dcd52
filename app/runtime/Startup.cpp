/*
 * Turns the start-up options into a running game in three steps, each relying on what the one
 * before left in the members. FindFolders settles the assets, TakeDataFolder settles and locks the
 * data folder, and Start hands both to the runtime. A step that fails records its status and line
 * in the one shared failure record, so the caller stops at the first failure and reads it there.
 */
#include "app/runtime/Startup.h"

#include "app/cli/ExitStatus.h"
#include "app/runtime/AssetsFolder.h"
#include "app/runtime/DataFolder.h"

namespace app {

namespace fs = std::filesystem;

// Returns false so that a bool step can record its failure and leave in a single return; a later
// call overwrites the earlier record.
bool Startup::Fail(int status, std::string line, bool folderRefused) {
    failure_ = {status, std::move(line), folderRefused};
    return false;
}

// A scripted session given a dataDir counts too: only one left to make its own temporary folder
// answers false.
bool Startup::playersFolder() const {
    return options_.dataDir || options_.services == RuntimeSettings::Services::Desktop;
}

bool Startup::FindFolders() {
    std::string error;
    std::optional<fs::path> found = FindAssets(options_.assets, &error);
    if (!found) return Fail(kBadArguments, std::move(error));
    // Kept before the scene folders are checked, so assets() is already set when a missing scene
    // folder makes this step fail.
    assets_ = std::move(*found);
    if (std::optional<std::string> missing = MissingSceneFolder(options_.sceneDirs))
        return Fail(kBadArguments, std::move(*missing));
    return true;
}

bool Startup::TakeDataFolder() {
    std::string error;
    // A named folder wins whatever the services, so a scripted session given one makes no
    // temporary folder.
    if (options_.dataDir) {
        dataDir_ = *options_.dataDir;
    } else if (options_.services == RuntimeSettings::Services::Scripted) {
        // Nothing of a scripted session outlives it, and no two sessions share a folder.
        temporary_ = engine::TempFolder::Create("kalimor-", &error);
        if (!temporary_) return Fail(kFault, std::move(error));
        dataDir_ = temporary_->path();
    } else if (std::optional<fs::path> folder = PlayerDataFolder(ProcessEnvironment(), &error)) {
        dataDir_ = std::move(*folder);
    } else {
        return Fail(kBadArguments, std::move(error), true);
    }
    if (!PrepareDataFolder(dataDir_, &error)) return Fail(StartFailureStatus(true, playersFolder()), error, playersFolder());
    DataFolderHold hold = HoldDataFolder(dataDir_);
    if (hold.refusal != DataFolderHold::Refusal::None)
        return Fail(StartFailureStatus(true, playersFolder()), std::move(hold.line), playersFolder());
    // Without a lock (a file system that locks nothing) the runtime holds the folder again, and says what it goes
    // without on its log.
    hold_ = std::move(hold.lock);
    return true;
}

std::unique_ptr<Runtime> Startup::Start(engine::Backend backend) {
    RuntimeSettings settings;
    settings.seed = options_.seed;
    settings.services = options_.services;
    settings.dataDir = dataDir_;
    // The lock moves out of this object, so Start is good for one call after each TakeDataFolder.
    settings.dataFolderHold = std::move(hold_);
    settings.assetsDir = assets_;
    settings.sceneDirs = options_.sceneDirs;
    settings.backend = std::move(backend);
    settings.extend = options_.extend;
    std::string error;
    StartFailure failure = StartFailure::Fault;
    std::unique_ptr<Runtime> runtime = Runtime::Create(std::move(settings), &error, &failure);
    if (!runtime) Fail(StartFailureStatus(failure != StartFailure::Fault, playersFolder()), std::move(error));
    return runtime;
}

}  // namespace app
