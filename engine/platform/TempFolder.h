#pragma once
// A fresh private folder (MakeTempFolder) owned by one object: removed with everything in it when the object goes
// away, even when something inside was made read-only. The driver keeps a session's data in one when no data folder
// is given; tests and benchmarks make theirs with it.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class TempFolder {
public:
    // Makes "<system temp>/<prefix>XXXXXX"; null with one line in *error when the system refuses.
    static std::optional<TempFolder> Create(std::string_view prefix, std::string* error);

    TempFolder(TempFolder&& other) noexcept : path_(std::move(other.path_)) { other.path_.clear(); }
    TempFolder& operator=(TempFolder&& other) noexcept;
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() { Remove(); }

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    explicit TempFolder(std::filesystem::path path) : path_(std::move(path)) {}
    void Remove() noexcept;
    std::filesystem::path path_;
};

}  // namespace engine
