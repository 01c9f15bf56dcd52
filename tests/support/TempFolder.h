#pragma once
// A fresh private folder for one test (engine::MakeTempFolder), removed with everything in it at the end.
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/platform/Files.h"

namespace test {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "kalimor-test-") {
        std::string error;
        std::optional<std::filesystem::path> made = engine::MakeTempFolder(prefix, &error);
        if (!made) throw std::runtime_error(error);
        path_ = std::move(*made);
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::filesystem::path& relative) const { return path_ / relative; }

private:
    std::filesystem::path path_;
};

}  // namespace test
