#pragma once
// The one start-up of a game session, for either front end: the assets found, the scene folders checked, the data
// folder chosen, made ready and held for this game, and the runtime made on them with the front end's backend (the
// engine, the types, the store, the services and the game's services). Each front end adds only what is its own
// around these steps: the driver reads its script after FindFolders, the window opens after TakeDataFolder (so a
// second start shows no window of its own, only why it cannot start).
//
//   Startup startup({.services = RuntimeSettings::Services::Scripted, .seed = 1, ...});
//   if (!startup.FindFolders() || !startup.TakeDataFolder()) return Say(startup.failure());
//   std::unique_ptr<Runtime> runtime = startup.Start(backend);   // null: startup.failure() says why
//
// The Startup outlives the runtime it made: a temporary data folder goes with it, after the store is closed.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/runtime/Runtime.h"
#include "engine/backend/Backend.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/TempFolder.h"

namespace app {

struct StartupOptions {
    RuntimeSettings::Services services = RuntimeSettings::Services::Desktop;
    uint64_t seed = 1;
    std::optional<std::filesystem::path> assets;   // none: where FindAssets looks
    // None: the player's own folder for the desktop services; a fresh temporary one, removed at the end, for the
    // doubles.
    std::optional<std::filesystem::path> dataDir;
    std::vector<std::filesystem::path> sceneDirs;
    std::function<void(Runtime&)> extend;          // see RuntimeSettings::extend
};

// Why the start-up stopped: the process's exit status (app/cli/ExitStatus.h), the one line that says why, and
// whether it is the player's data folder that refuses the game (which a player without a terminal must be shown).
struct StartupFailure {
    int status = 0;
    std::string line;
    bool folderRefused = false;
};

class Startup {
public:
    explicit Startup(StartupOptions options) : options_(std::move(options)) {}
    Startup(const Startup&) = delete;
    Startup& operator=(const Startup&) = delete;

    // The assets, and every scene folder named. False with failure() set when one is missing.
    bool FindFolders();
    // The data folder: the one named, else the player's or a temporary one, made ready and held for this game.
    bool TakeDataFolder();
    // The runtime on the folders found, with the front end's backend (none: the runtime's own headless one).
    std::unique_ptr<Runtime> Start(engine::Backend backend = {});

    const StartupFailure& failure() const { return failure_; }
    const std::filesystem::path& assets() const { return assets_; }

private:
    bool Fail(int status, std::string line, bool folderRefused = false);
    // The folder is the player's to mend (named, or their own), not one the start-up made.
    bool playersFolder() const;

    StartupOptions options_;
    std::filesystem::path assets_;
    std::filesystem::path dataDir_;
    std::shared_ptr<const engine::FolderLock> hold_;
    std::optional<engine::TempFolder> temporary_;
    StartupFailure failure_;
};

}  // namespace app
