#pragma once
// A hold on a folder for as long as the object lives, so that two programs never share what is kept in it: an
// exclusive lock on a lock file inside the folder, which also names the holder's process. The kernel lets go of the
// lock when the holder ends, however it ends (kill -9 included), so a dead holder never leaves the folder held; the
// file itself stays behind and is harmless.
//
//   FolderLock::Failure why;
//   std::optional<FolderLock> hold = FolderLock::Take(folder, "app.lock", &why);
//   if (!hold && why.kind == FolderLock::Failure::Kind::Held) ...  // why.holder: its process id, when it said
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class FolderLock {
public:
    struct Failure {
        enum class Kind {
            Held,        // another holder has it (this process included, through another FolderLock)
            Unwritable,  // the lock file cannot be made or opened for writing there
            NoLocks,     // the folder's file system does not lock files
        };
        Kind kind = Kind::Unwritable;
        std::string reason;            // the system's words, e.g. "Read-only file system"
        std::optional<int64_t> holder;  // Held: the holder's process id, when its file says
    };

    // Takes the hold on `folder` (which must exist) through the file `fileName` in it, made if missing. Without
    // waiting: when it cannot be had now, null and why in *failure.
    static std::optional<FolderLock> Take(const std::filesystem::path& folder, std::string_view fileName,
                                          Failure* failure);

    FolderLock(FolderLock&& other) noexcept : fd_(other.fd_), file_(std::move(other.file_)) { other.fd_ = -1; }
    FolderLock& operator=(FolderLock&& other) noexcept;
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;
    ~FolderLock();

    const std::filesystem::path& file() const { return file_; }

private:
    FolderLock(int fd, std::filesystem::path file) : fd_(fd), file_(std::move(file)) {}
    void Release() noexcept;

    int fd_ = -1;
    std::filesystem::path file_;
};

}  // namespace engine
