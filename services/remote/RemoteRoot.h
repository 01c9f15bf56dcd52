#pragma once
// Where the remote database or storage lives, as the settings name it:
//   "https://host/path"         a REST service (the database's root, the storage's bucket address)
//   "file:sponsors/database.json", "file:///abs/storage"   the same layout served from local files; a relative path
//                               is inside the game's assets folder (the embedded default)
// The settings read the text; this turns it into a root, or says why it cannot.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace services {

struct RemoteRoot {
    enum class Kind { Http, Local };
    Kind kind = Kind::Http;
    std::string address;          // Http: the base address, without a trailing '/'
    std::filesystem::path local;  // Local: the absolute file (database) or folder (storage)

    // nullopt with the reason in *error ("an http(s) address or file:PATH").
    static std::optional<RemoteRoot> Parse(std::string_view text, const std::filesystem::path& assetsDir,
                                           std::string* error);
};

// A file name that stays where it is put: not empty, no '/', '\\' or NUL, not "." or "..". Remote keys become file
// names only when they are plain.
bool IsPlainFileName(std::string_view name);

}  // namespace services
