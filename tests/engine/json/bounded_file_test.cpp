/*
 * Checks that ReadBoundedFile gives back a file's bytes when they fit the cap, and otherwise a
 * false result with the reason in the error string.
 */
#include "engine/json/BoundedFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using ::testing::StartsWith;

TEST(BoundedFile, ReadsAWholeFileUpToItsCapAndRefusesTheRestWithAReason) {
    const TempFolder dir = ::test::NewTempFolder("kalimor-bounded-");
    std::ofstream(dir / "ten.txt", std::ios::binary) << "0123456789";
    // Opening the stream is enough to create the file with no bytes in it.
    std::ofstream(dir / "empty.txt", std::ios::binary);
    std::string error;
    EXPECT_EQ(ReadBoundedFile(dir / "ten.txt", 10, &error), "0123456789");
    // An empty file is a success holding an empty string, not a refusal.
    EXPECT_EQ(ReadBoundedFile(dir / "empty.txt", 10, &error), "");
    // The cap is inclusive: ten bytes pass at 10 and fail at 9.
    EXPECT_FALSE(ReadBoundedFile(dir / "ten.txt", 9, &error));
    EXPECT_EQ(error, "is 10 bytes, larger than 9 bytes");
    EXPECT_FALSE(ReadBoundedFile(dir / "absent.txt", 10, &error));
    EXPECT_THAT(error, StartsWith("cannot be read (No such file"));
    EXPECT_FALSE(ReadBoundedFile(dir.path(), 10, &error));
    EXPECT_THAT(error, StartsWith("cannot be read ("));
}

}  // namespace
}  // namespace engine
