#pragma once
// The folder that keeps a player's saved game and settings: where it is when the player names none, making it ready,
// and holding it for one game at a time. Both front ends and the runtime go through here, so each refusal reads the
// same whichever mode meets it.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/platform/FolderLock.h"

namespace app {

// Looks up one variable of the environment: null when it is not set.
using Environment = std::function<std::optional<std::string>(const char* name)>;
// This process's own environment.
Environment ProcessEnvironment();

// The player's data folder when none is given, by the XDG base directory rules: $XDG_DATA_HOME/kalimor when that is
// set to an absolute path, else $HOME/.local/share/kalimor (an empty or relative XDG_DATA_HOME is ignored, as the
// rules say). Null with one line in *error when there is no usable home (HOME unset, empty or relative).
std::optional<std::filesystem::path> PlayerDataFolder(const Environment& environment, std::string* error);

// Makes the folder (and the folders above it) if missing. False with "cannot use the data folder DIR: ..." in *error
// when it cannot be made or is not a folder.
bool PrepareDataFolder(const std::filesystem::path& folder, std::string* error);

// The data folder held for one game, as long as `lock` lives.
struct DataFolderHold {
    enum class Refusal { None, Held, Unwritable };
    // Null when refused, and also where the folder's file system locks nothing: the game goes on, and `line` says
    // what it goes without.
    std::shared_ptr<const engine::FolderLock> lock;
    Refusal refusal = Refusal::None;
    std::string line;  // the refusal, or the note; empty when held as it should be
};

// The lock file in the data folder.
inline constexpr const char* kDataFolderLockFile = "kalimor.lock";

// Takes the folder (which must exist) for this game; another game that holds it, this process's included, is refused.
DataFolderHold HoldDataFolder(const std::filesystem::path& folder);

}  // namespace app
