#pragma once
// A disk with no room left, for this process while the object lives: no file it writes may grow past `bytes` (the
// system's limit on file size), so a write beyond fails as on a full disk, with EFBIG where a full disk says ENOSPC.
// The signal such a write raises is ignored meanwhile, so the write fails instead of ending the process. Both are put
// back when the object goes: room again.
//
//   { test::FullDisk full(std::filesystem::file_size(journal)); ... a save fails ... }  // and now it can succeed
#include <signal.h>
#include <sys/resource.h>

#include <cstdint>
#include <stdexcept>

namespace test {

class FullDisk {
public:
    explicit FullDisk(uintmax_t bytes) {
        if (::getrlimit(RLIMIT_FSIZE, &before_) != 0) throw std::runtime_error("cannot read the file size limit");
        rlimit limit = before_;
        limit.rlim_cur = static_cast<rlim_t>(bytes);
        if (limit.rlim_max != RLIM_INFINITY && limit.rlim_cur > limit.rlim_max) limit.rlim_cur = limit.rlim_max;
        signal_ = ::signal(SIGXFSZ, SIG_IGN);
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::signal(SIGXFSZ, signal_);
            throw std::runtime_error("cannot lower the file size limit");
        }
    }
    ~FullDisk() {
        ::setrlimit(RLIMIT_FSIZE, &before_);
        ::signal(SIGXFSZ, signal_);
    }
    FullDisk(const FullDisk&) = delete;
    FullDisk& operator=(const FullDisk&) = delete;

private:
    rlimit before_{};
    sighandler_t signal_ = SIG_DFL;
};

}  // namespace test
