#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it at the end.
#include <filesystem>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test {

class TempFolder {
public:
    explicit TempFolder(const std::string& prefix = "kalimor-test-") {
        std::random_device seed;
        std::mt19937_64 random(seed());
        const std::filesystem::path base = std::filesystem::temp_directory_path();
        for (int attempt = 0; attempt < 100; ++attempt) {
            std::filesystem::path candidate = base / (prefix + std::to_string(random()));
            std::error_code ec;
            if (std::filesystem::create_directory(candidate, ec)) {  // false when it exists: try another name
                path_ = std::move(candidate);
                return;
            }
        }
        throw std::runtime_error("cannot make a temporary folder in " + base.string());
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
