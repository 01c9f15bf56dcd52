/*
 * Picks the folder for the saved game, makes it, and locks it for one running game. The path comes
 * from an environment lookup passed in as a function, so a caller can supply variables other than
 * the process's own. The functions share no state, but order matters: the lock file lives inside
 * the folder, so Runtime::TakeDataFolder makes the folder before it takes the hold. Trouble comes
 * back as a finished sentence for the caller to show or log.
 */
#include "app/runtime/DataFolder.h"

#include <cstdlib>

#include "engine/platform/Files.h"

namespace app {

namespace fs = std::filesystem;

Environment ProcessEnvironment() {
    return [](const char* name) -> std::optional<std::string> {
        const char* value = std::getenv(name);
        if (!value) return std::nullopt;
        // Copied, because a later change to the environment may overwrite what getenv points to.
        return std::string(value);
    };
}

std::optional<fs::path> PlayerDataFolder(const Environment& environment, std::string* error) {
    // An unset or empty variable is no value at all; a relative one would follow the working folder.
    auto absolute = [&](const char* name, std::string* why) -> std::optional<fs::path> {
        const std::optional<std::string> value = environment(name);
        if (!value) *why = std::string(name) + " is not set";
        else if (value->empty()) *why = std::string(name) + " is empty";
        else if (!fs::path(*value).is_absolute()) *why = std::string(name) + " (\"" + *value + "\") is not absolute";
        else return fs::path(*value);
        return std::nullopt;
    };
    std::string dataWhy, homeWhy;
    // With XDG_DATA_HOME="data" and HOME="/home/u", the first is refused as relative and the
    // answer is /home/u/.local/share/kalimor. Both reasons are kept, since the error line quotes
    // them together.
    if (std::optional<fs::path> data = absolute("XDG_DATA_HOME", &dataWhy)) return *data / "kalimor";
    if (std::optional<fs::path> home = absolute("HOME", &homeWhy)) return *home / ".local" / "share" / "kalimor";
    *error = "no folder for the saved game: " + homeWhy + " and " + dataWhy + "; give one with --data-dir DIR";
    return std::nullopt;
}

bool PrepareDataFolder(const fs::path& folder, std::string* error) {
    std::string why, unflushed;
    if (engine::MakeFolders(folder, &why, &unflushed)) return true;
    *error = "cannot use the data folder " + folder.string() + " (" + why + ")";
    return false;
}

DataFolderHold HoldDataFolder(const fs::path& folder) {
    DataFolderHold hold;
    engine::FolderLock::Failure failure;
    // `failure` is read only when no lock came back.
    std::optional<engine::FolderLock> lock = engine::FolderLock::Take(folder, kDataFolderLockFile, &failure);
    if (lock) {
        hold.lock = std::make_shared<const engine::FolderLock>(std::move(*lock));
        return hold;
    }
    const std::string dir = folder.string();
    using Kind = engine::FolderLock::Failure::Kind;
    switch (failure.kind) {
        case Kind::Held:
            hold.refusal = DataFolderHold::Refusal::Held;
            hold.line = "the game is already running on the data folder " + dir +
                        (failure.holder ? " (process " + std::to_string(*failure.holder) + ")" : "") +
                        ": close it first, or give another folder with --data-dir DIR";
            break;
        case Kind::Unwritable:
            hold.refusal = DataFolderHold::Refusal::Unwritable;
            hold.line = "cannot use the data folder " + dir + ": it cannot be written (" + failure.reason +
                        "); give a folder that can be written with --data-dir DIR";
            break;
        // `refusal` stays None with a null lock, so the runtime starts anyway and logs `line` as a
        // note.
        case Kind::NoLocks:
            hold.line = "the data folder " + dir + " cannot be locked (" + failure.reason +
                        "): a second game started on it would not be refused";
            break;
    }
    return hold;
}

}  // namespace app
