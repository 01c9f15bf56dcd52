#include "services/remote/RemoteRoot.h"

#include "services/network/Url.h"

namespace services {

std::optional<RemoteRoot> RemoteRoot::Parse(std::string_view text, const std::filesystem::path& assetsDir,
                                             std::string* error) {
    auto fail = [&]() -> std::optional<RemoteRoot> {
        if (error) *error = "must be an http(s) address or file:PATH";
        return std::nullopt;
    };
    // Holds for all forms, so a local path with a space in it is refused as well.
    if (text.find_first_of(" \t\r\n") != std::string_view::npos) return fail();
    RemoteRoot root;
    if (IsHttpUrl(text)) {
        while (text.ends_with('/')) text.remove_suffix(1);
        // Callers append a path such as "/o/NAME" to the address; after a '?' or '#' it would no
        // longer be part of the path.
        if (text.find('?') != std::string_view::npos || text.find('#') != std::string_view::npos) return fail();
        root.address = std::string(text);
        return root;
    }
    if (text.starts_with("file://")) {
        std::optional<std::filesystem::path> path = PathOfFileUrl(text);
        if (!path) return fail();
        root.kind = Kind::Local;
        root.local = std::move(*path);
        return root;
    }
    if (!text.starts_with("file:") || text.size() == 5) return fail();
    root.kind = Kind::Local;
    // The 5 skips "file:". Joining keeps a relative path under assetsDir, while an absolute one
    // replaces assetsDir altogether.
    root.local = (assetsDir / std::filesystem::path(text.substr(5))).lexically_normal();
    return root;
}

bool IsPlainFileName(std::string_view name) {
    // The length 3 makes the NUL part of the searched set; without it the set would end before the
    // NUL.
    return !name.empty() && name != "." && name != ".." && name.find_first_of(std::string_view("/\\\0", 3)) ==
                                                                 std::string_view::npos;
}

}  // namespace services
