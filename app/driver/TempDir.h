#pragma once
// A fresh private folder that is removed with everything in it when the object goes away.
#include <filesystem>
#include <optional>
#include <string>

namespace app {

class TempDir {
public:
    // Makes "<system temp>/<prefix>XXXXXX"; null with one line in *error when the system refuses.
    static std::optional<TempDir> Create(const std::string& prefix, std::string* error);

    TempDir(TempDir&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    TempDir& operator=(TempDir&& other) noexcept;
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir() { Remove(); }

    const std::filesystem::path& path() const { return path_; }

private:
    explicit TempDir(std::filesystem::path path) : path_(std::move(path)) {}
    void Remove() noexcept;
    std::filesystem::path path_;
};

}  // namespace app
