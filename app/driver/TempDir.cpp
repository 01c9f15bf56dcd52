#include "app/driver/TempDir.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace app {

std::optional<TempDir> TempDir::Create(const std::string& prefix, std::string* error) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) {
        if (error) *error = "no temporary folder: " + ec.message();
        return std::nullopt;
    }
    std::string pattern = (base / (prefix + "XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!mkdtemp(buffer.data())) {
        if (error) *error = "cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    return TempDir(std::filesystem::path(buffer.data()));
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
