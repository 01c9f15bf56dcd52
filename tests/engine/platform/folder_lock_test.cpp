/*
 * Checks that FolderLock gives a folder to one holder at a time, inside one process and between
 * processes, and reports why a Take failed. Forked children play the other process: one kind tries
 * the lock and answers through its exit status, another holds it until killed. Each test uses
 * fresh temporary folders, so no lock carries over between them.
 */
#include "engine/platform/FolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <optional>
#include <string>

#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

using Kind = FolderLock::Failure::Kind;

// What another process meets when it tries to take the folder: 0 taken, 1 held (by the process `holder`), 2 else.
int TryInAnotherProcess(const std::filesystem::path& folder, pid_t holder) {
    // The child starts with copies of the parent's objects, the temporary folder among them.
    // Leaving through _exit skips their destructors and the test framework's own shutdown.
    const pid_t child = ::fork();
    if (child == 0) {
        FolderLock::Failure why;
        if (FolderLock::Take(folder, "test.lock", &why)) ::_exit(0);
        ::_exit(why.kind == Kind::Held && why.holder == holder ? 1 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child ended by a signal gives -1, which matches none of the expected answers.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(FolderLock, OneHolderAtATimeInThisProcessOrAnotherUntilItGoes) {
    const TempFolder dir = ::test::NewTempFolder("kalimor-lock-");
    FolderLock::Failure why;
    std::optional<FolderLock> hold = FolderLock::Take(dir.path(), "test.lock", &why);
    ASSERT_TRUE(hold) << why.reason;
    EXPECT_EQ(hold->file(), dir / "test.lock");
    EXPECT_EQ(::test::ReadFile(dir / "test.lock"), std::to_string(::getpid()) + "\n");

    // A second hold in this process is refused like one in another, and both name this process.
    EXPECT_FALSE(FolderLock::Take(dir.path(), "test.lock", &why));
    EXPECT_EQ(why.kind, Kind::Held);
    EXPECT_EQ(why.holder, ::getpid());
    EXPECT_EQ(TryInAnotherProcess(dir.path(), ::getpid()), 1);

    // Moved, it still holds; given another folder's hold in its place, it lets this one go, and its file stays.
    FolderLock moved = std::move(*hold);
    hold.reset();
    // Still refused after the moved-from object is destroyed, so its destructor did not release
    // the lock.
    EXPECT_EQ(TryInAnotherProcess(dir.path(), ::getpid()), 1);
    const TempFolder other = ::test::NewTempFolder("kalimor-lock-");
    std::optional<FolderLock> elsewhere = FolderLock::Take(other.path(), "test.lock", &why);
    ASSERT_TRUE(elsewhere) << why.reason;
    moved = std::move(*elsewhere);
    EXPECT_EQ(TryInAnotherProcess(dir.path(), ::getpid()), 0);
    EXPECT_EQ(TryInAnotherProcess(other.path(), ::getpid()), 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "test.lock"));
}

TEST(FolderLock, AHolderKilledWithSigkillLeavesTheFolderFree) {
    const TempFolder dir = ::test::NewTempFolder("kalimor-lock-");
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        FolderLock::Failure why;
        std::optional<FolderLock> hold = FolderLock::Take(dir.path(), "test.lock", &why);
        const char said = hold ? 'y' : 'n';
        if (::write(ready[1], &said, 1) != 1 || !hold) ::_exit(2);
        // pause returns after a handled signal, hence the loop: the child keeps the lock until it
        // is killed.
        for (;;) ::pause();
    }
    ::close(ready[1]);
    char said = 0;
    // Blocks until the child has tried the lock. The parent's write end is closed first, so a
    // child that dies silently gives end of file here instead of an endless wait.
    ASSERT_EQ(::read(ready[0], &said, 1), 1);
    ::close(ready[0]);
    ASSERT_EQ(said, 'y');

    FolderLock::Failure why;
    EXPECT_FALSE(FolderLock::Take(dir.path(), "test.lock", &why));
    EXPECT_EQ(why.kind, Kind::Held);
    EXPECT_EQ(why.holder, child);

    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    // Comes after waitpid, because kill returns before the process is necessarily gone and its
    // lock with it.
    std::optional<FolderLock> next = FolderLock::Take(dir.path(), "test.lock", &why);
    ASSERT_TRUE(next) << "the killed holder's lock outlived it: " << why.reason;
    // The new holder's number has replaced the killed one's.
    EXPECT_EQ(::test::ReadFile(dir / "test.lock"), std::to_string(::getpid()) + "\n");
}

TEST(FolderLock, AFolderThatCannotBeWrittenIsSaidWithTheSystemsReason) {
    // Sysfs refuses new files to everyone, root included.
    FolderLock::Failure why;
    EXPECT_FALSE(FolderLock::Take("/sys", "test.lock", &why));
    EXPECT_EQ(why.kind, Kind::Unwritable);
    EXPECT_EQ(why.reason, "Permission denied");

    const TempFolder dir = ::test::NewTempFolder("kalimor-lock-");
    // Take does not create a missing folder. The kind is the same as for a refused write; the
    // reason tells them apart.
    EXPECT_FALSE(FolderLock::Take(dir / "missing", "test.lock", &why));
    EXPECT_EQ(why.kind, Kind::Unwritable);
    EXPECT_EQ(why.reason, "No such file or directory");
}

}  // namespace
}  // namespace engine
