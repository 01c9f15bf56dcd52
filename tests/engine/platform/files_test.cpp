/*
 * Runs the file helpers against the real file system: making temporary folders, flushing,
 * appending and locating the running program. Tests that write make their own folder first and
 * remove it as their last step. Failures arrive as a false or empty result plus a message, which
 * must name the path concerned.
 */
#include "engine/platform/Files.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/FileText.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;
using ::testing::StartsWith;

TEST(FilesTest, TemporaryFoldersAreNewPrivateAndNamedAfterTheirPrefix) {
    std::string error;
    const auto first = MakeTempFolder("kalimor-files-", &error);
    const auto second = MakeTempFolder("kalimor-files-", &error);
    ASSERT_TRUE(first && second) << error;
    EXPECT_NE(*first, *second);
    for (const fs::path& folder : {*first, *second}) {
        EXPECT_TRUE(fs::is_directory(folder));
        EXPECT_TRUE(fs::is_empty(folder));
        EXPECT_EQ(folder.parent_path(), fs::temp_directory_path());
        EXPECT_THAT(folder.filename().string(), StartsWith("kalimor-files-"));
        // The mask drops special bits such as set-group-ID, leaving the access bits, which must be
        // full for the owner and absent for everyone else.
        EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
        fs::remove_all(folder);
    }

    // A prefix naming a folder that does not exist: one line that names where it tried.
    EXPECT_FALSE(MakeTempFolder("no-such-folder/kalimor-", &error));
    // The six X characters are the part a successful call replaces with a unique ending.
    EXPECT_THAT(error, HasSubstr("no-such-folder/kalimor-XXXXXX"));
    EXPECT_THAT(error, HasSubstr("No such file"));
}

TEST(FilesTest, AFileAndItsFolderAreFlushedAndAMissingOneIsNamed) {
    std::string error;
    const auto folder = MakeTempFolder("kalimor-files-", &error);
    ASSERT_TRUE(folder) << error;
    const fs::path file = *folder / "save.txt";
    // The unnamed stream closes at the end of this statement, so its text has left the program's
    // buffer before the sync.
    std::ofstream(file) << "coins 250";
    EXPECT_TRUE(SyncFileAndFolder(file, &error)) << error;
    EXPECT_TRUE(SyncFileAndFolder(*folder, &error)) << error;  // a folder, and the one above it

    EXPECT_FALSE(SyncFileAndFolder(*folder / "missing.txt", &error));
    EXPECT_THAT(error, HasSubstr((*folder / "missing.txt").string()));
    fs::remove_all(*folder);
}

TEST(FilesTest, AppendedLinesFollowEachOtherInAFileMadeOnFirstUse) {
    std::string error;
    const auto folder = MakeTempFolder("kalimor-files-", &error);
    ASSERT_TRUE(folder) << error;
    const fs::path file = *folder / "events.jsonl";
    ASSERT_TRUE(AppendToFile(file, "{\"event\":\"start\"}\n", &error)) << error;
    // Appending nothing succeeds and must leave no stray bytes between the two lines.
    ASSERT_TRUE(AppendToFile(file, "", &error)) << error;
    ASSERT_TRUE(AppendToFile(file, "{\"event\":\"win\"}\n", &error)) << error;
    EXPECT_EQ(::test::ReadFile(file), "{\"event\":\"start\"}\n{\"event\":\"win\"}\n");

    EXPECT_FALSE(AppendToFile(*folder, "x", &error));  // a folder is no file to append to
    EXPECT_THAT(error, HasSubstr("cannot open " + folder->string()));
    fs::remove_all(*folder);
}

TEST(FilesTest, TheExecutablePathIsThisTestProgram) {
    std::string error;
    const auto path = ExecutablePath(&error);
    ASSERT_TRUE(path) << error;
    EXPECT_TRUE(path->is_absolute());
    EXPECT_TRUE(fs::is_regular_file(*path));
    // Tied to the name of the built test program, so renaming that program means changing this
    // line.
    EXPECT_EQ(path->filename(), "engine_tests");
}

}  // namespace
}  // namespace engine
