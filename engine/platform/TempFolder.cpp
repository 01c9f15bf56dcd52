#include "engine/platform/TempFolder.h"

#include <system_error>

#include "engine/platform/Files.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Gives the owner back every right on a folder and the folders below it, so that what a test made read-only can go.
void MakeRemovable(const fs::path& folder) noexcept {
    std::error_code ec;
    fs::permissions(folder, fs::perms::owner_all, fs::perm_options::add, ec);
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_directory(ec) && !it->is_symlink(ec)) MakeRemovable(it->path());
}

}  // namespace

std::optional<TempFolder> TempFolder::Create(std::string_view prefix, std::string* error) {
    std::optional<fs::path> made = MakeTempFolder(prefix, error);
    if (!made) return std::nullopt;
    return TempFolder(std::move(*made));
}

TempFolder& TempFolder::operator=(TempFolder&& other) noexcept {
    if (this != &other) {
        Remove();
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

void TempFolder::Remove() noexcept {
    if (path_.empty()) return;
    std::error_code ec;
    fs::remove_all(path_, ec);
    if (ec) {
        MakeRemovable(path_);
        fs::remove_all(path_, ec);  // best effort: a folder we cannot remove is left, never a crash at exit
    }
    path_.clear();
}

}  // namespace engine
