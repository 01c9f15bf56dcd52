#include "engine/json/BoundedFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <unistd.h>

namespace engine {
namespace {

using ::testing::StartsWith;

TEST(BoundedFile, ReadsAWholeFileUpToItsCapAndRefusesTheRestWithAReason) {
    const auto dir = std::filesystem::temp_directory_path() / ("kalimor-bounded-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ten.txt", std::ios::binary) << "0123456789";
    std::ofstream(dir / "empty.txt", std::ios::binary);
    std::string error;
    EXPECT_EQ(ReadBoundedFile(dir / "ten.txt", 10, &error), "0123456789");
    EXPECT_EQ(ReadBoundedFile(dir / "empty.txt", 10, &error), "");
    EXPECT_FALSE(ReadBoundedFile(dir / "ten.txt", 9, &error));
    EXPECT_EQ(error, "is 10 bytes, larger than 9 bytes");
    EXPECT_FALSE(ReadBoundedFile(dir / "absent.txt", 10, &error));
    EXPECT_THAT(error, StartsWith("cannot be read (No such file"));
    EXPECT_FALSE(ReadBoundedFile(dir, 10, &error));
    EXPECT_THAT(error, StartsWith("cannot be read ("));
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
