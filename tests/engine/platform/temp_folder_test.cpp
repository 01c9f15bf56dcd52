/*
 * Checks that a TempFolder deletes its directory when its owner is destroyed, even if ownership
 * has moved or the contents are locked. Each test copies the path out of an inner block, so it can
 * look at the disk after the owner has gone.
 */
#include "engine/platform/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(TempFolder, IsRemovedWithEverythingInItOnceItsLastOwnerGoes) {
    std::string error;
    fs::path path;
    {
        std::optional<TempFolder> folder = TempFolder::Create("kalimor-tempfolder-test-", &error);
        ASSERT_TRUE(folder) << error;
        path = folder->path();
        EXPECT_TRUE(fs::is_directory(path));
        fs::create_directories(*folder / "a" / "b");
        std::ofstream(*folder / "a" / "b" / "file") << "x";
        TempFolder moved = std::move(*folder);  // the moved-from one must not remove it
        // Destroys the moved-from object while moved is still alive, so the file must survive
        // until the block ends.
        folder.reset();
        EXPECT_TRUE(fs::exists(path / "a" / "b" / "file"));
    }
    EXPECT_FALSE(fs::exists(path));
}

TEST(TempFolder, GoesEvenWhenAFolderInsideWasMadeReadOnly) {
    std::string error;
    fs::path path;
    {
        std::optional<TempFolder> folder = TempFolder::Create("kalimor-tempfolder-test-", &error);
        ASSERT_TRUE(folder) << error;
        path = folder->path();
        fs::create_directories(*folder / "locked" / "inner");
        std::ofstream(*folder / "locked" / "inner" / "file") << "x";
        // The inner folder is locked first, because it cannot be reached once its parent has no
        // permissions.
        fs::permissions(*folder / "locked" / "inner", fs::perms::owner_read | fs::perms::owner_exec);
        fs::permissions(*folder / "locked", fs::perms::none);
    }
    EXPECT_FALSE(fs::exists(path));
}

}  // namespace
}  // namespace engine
