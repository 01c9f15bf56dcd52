#include "app/driver/TempDir.h"

#include "engine/platform/Files.h"

namespace app {

std::optional<TempDir> TempDir::Create(const std::string& prefix, std::string* error) {
    std::optional<std::filesystem::path> made = engine::MakeTempFolder(prefix, error);
    if (!made) return std::nullopt;
    return TempDir(std::move(*made));
}

TempDir& TempDir::operator=(TempDir&& other) noexcept {
    if (this != &other) {
        Remove();
        path_ = std::move(other.path_);
        other.path_.clear();
    }
    return *this;
}

void TempDir::Remove() noexcept {
    if (path_.empty()) return;
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);  // best effort: a folder we cannot remove is left, never a crash at exit
    path_.clear();
}

}  // namespace app
