#pragma once
// The assets the game ships, as the source tree holds them (assets/ beside tests/), for tests that read them.
#include <filesystem>

namespace test {

inline std::filesystem::path ShippedAssets() { return std::filesystem::path(KALIMOR_TEST_DATA).parent_path() / "assets"; }

}  // namespace test
