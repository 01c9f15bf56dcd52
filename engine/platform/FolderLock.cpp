#include "engine/platform/FolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

namespace engine {
namespace {

// The holder's process id as its file says it ("1234\n"), when it does.
std::optional<int64_t> HolderOf(int fd) {
    char text[32] = {};
    const ssize_t n = ::pread(fd, text, sizeof text - 1, 0);
    if (n <= 0) return std::nullopt;
    int64_t pid = 0;
    const auto [end, ec] = std::from_chars(text, text + n, pid);
    if (ec != std::errc() || end == text || pid <= 0) return std::nullopt;
    return pid;
}

}  // namespace

std::optional<FolderLock> FolderLock::Take(const std::filesystem::path& folder, std::string_view fileName,
                                           Failure* failure) {
    auto fail = [&](Failure::Kind kind, int code, std::optional<int64_t> holder = std::nullopt) {
        *failure = Failure{kind, std::strerror(code), holder};
        return std::nullopt;
    };
    const std::filesystem::path file = folder / fileName;
    // Not inherited by the programs the game starts (the address opener), which could outlive it holding the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return fail(Failure::Kind::Unwritable, errno);
    // The lock file may be left from an earlier run in a folder that has since become read-only.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK, AT_EACCESS) != 0) {
        const int code = errno;
        ::close(fd);
        return fail(Failure::Kind::Unwritable, code);
    }
    int rc;
    do rc = ::flock(fd, LOCK_EX | LOCK_NB);
    while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int code = errno;
        const std::optional<int64_t> holder = code == EWOULDBLOCK ? HolderOf(fd) : std::nullopt;
        ::close(fd);
        return fail(code == EWOULDBLOCK ? Failure::Kind::Held : Failure::Kind::NoLocks, code, holder);
    }
    // Only to tell whoever finds the folder held who holds it: a file that cannot say so still holds.
    const std::string pid = std::to_string(::getpid()) + "\n";
    const bool said = ::ftruncate(fd, 0) == 0 && ::pwrite(fd, pid.data(), pid.size(), 0) == ssize_t(pid.size());
    static_cast<void>(said);
    return FolderLock(fd, file);
}

FolderLock& FolderLock::operator=(FolderLock&& other) noexcept {
    if (this != &other) {
        Release();
        fd_ = other.fd_;
        file_ = std::move(other.file_);
        other.fd_ = -1;
    }
    return *this;
}

FolderLock::~FolderLock() { Release(); }

void FolderLock::Release() noexcept {
    // The lock goes with the last descriptor of the open file; the file stays, so a program that opened it meanwhile
    // to wait for it locks the same file that the next holder will.
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
}

}  // namespace engine
