/*
 * Runs a program with its standard error on a pipe and its standard input and output on /dev/null.
 * Start hands the process id and the pipe's read end to the object; WaitForText and Finish both
 * read that pipe and add to seen_, so text taken by one stays searchable for the other. Finish
 * reaps the child and marks the object as done with pid_ = -1, and the destructor calls it, with
 * SIGTERM, for a child not yet finished.
 */
#include "engine/platform/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <thread>

extern char** environ;

namespace engine {

namespace {

// The entries of this process's environment that `env` does not replace, then `env`'s own.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& env) {
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        const std::string_view entry = *e;
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& mine) {
            // The compared part includes the '=', so "PATH=/x" (5 characters) replaces "PATH=/bin"
            // but leaves "PATHEXT=.sh" alone.
            const size_t name = mine.find('=') + 1;
            return entry.substr(0, name) == std::string_view(mine).substr(0, name);
        });
        if (!replaced) entries.emplace_back(entry);
    }
    entries.insert(entries.end(), env.begin(), env.end());
    return entries;
}

// The pointers lead into the strings themselves, so `strings` must stay alive and unchanged while
// they are used. The closing null marks the end of the list for posix_spawnp.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

std::optional<ChildProcess> ChildProcess::Start(const std::filesystem::path& program,
                                                const std::vector<std::string>& args,
                                                const std::vector<std::string>& env, std::string* error) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        *error = "cannot make a pipe for " + program.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The copy on descriptor 2 survives the exec, while O_CLOEXEC closes both original pipe ends
    // in the child.
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    std::vector<std::string> argStore{program.string()};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<std::string> envStore = ChildEnvironment(env);
    std::vector<char*> argv = Pointers(argStore), envp = Pointers(envStore);
    pid_t pid = -1;
    // A bare name is looked for on this process's PATH, as a shell would.
    const int failed = ::posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    // The parent's write end has to be closed as well: while it is open, a read of the pipe never
    // meets end of file and Finish's drain would not end.
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    // posix_spawnp returns the error number instead of setting errno.
    if (failed != 0) {
        ::close(fds[0]);
        *error = "cannot start " + program.string() + ": " + std::strerror(failed);
        return std::nullopt;
    }
    return ChildProcess(pid, fds[0]);
}

ChildProcess::ChildProcess(ChildProcess&& other) noexcept
    : pid_(other.pid_), errorFd_(other.errorFd_), seen_(std::move(other.seen_)), exitStatus_(other.exitStatus_) {
    // Without this the moved-from object's destructor would terminate the child and close the pipe
    // the new object now owns.
    other.pid_ = -1;
    other.errorFd_ = -1;
}

ChildProcess::~ChildProcess() {
    if (pid_ > 0) Finish(true);
}

bool ChildProcess::WaitForText(std::string_view text, std::chrono::milliseconds patience) {
    const auto until = std::chrono::steady_clock::now() + patience;
    // The search covers all text so far, so a match split over two reads is found, and text
    // already seen succeeds even with no patience left.
    while (seen_.find(text) == std::string::npos) {
        // Rounded up: a part of a millisecond still left is waited for, not dropped.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
        if (left.count() <= 0 || errorFd_ < 0) return false;
        pollfd p{errorFd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, static_cast<int>(std::min<long long>(left.count(), 100)));
        if (ready <= 0) continue;
        char buffer[4096];
        const ssize_t n = ::read(errorFd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        // End of file or a read error: no more text can be waited for.
        if (n <= 0) return seen_.find(text) != std::string::npos;
        seen_.append(buffer, static_cast<size_t>(n));
    }
    return true;
}

double ChildProcess::CpuSeconds() const {
    std::ifstream in("/proc/" + std::to_string(pid_) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The program's name (field 2) may hold spaces; the fields after its closing parenthesis do not.
    const size_t close = stat.rfind(')');
    if (close == std::string::npos || close + 2 > stat.size()) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string skip;
    // The text now starts at field 3, so eleven fields are skipped. With 100 ticks a second, 250
    // user and 50 system ticks give 3.0 seconds.
    for (int field = 3; field <= 13; ++field) fields >> skip;  // utime and stime are fields 14 and 15
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

long ChildProcess::Finish(bool terminate) {
    if (pid_ <= 0) return 0;
    if (terminate) ::kill(pid_, SIGTERM);
    std::string rest;
    // Read while waiting: a child blocked on a full pipe would never exit. The thread fills its
    // own string, which joins seen_ only after the join.
    std::thread drain([fd = errorFd_, &rest] {
        char buffer[4096];
        for (ssize_t n; fd >= 0 && ((n = ::read(fd, buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR));)
            if (n > 0) rest.append(buffer, static_cast<size_t>(n));
    });
    int status = 0;
    rusage usage{};
    while (::wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
    }
    drain.join();
    seen_ += rest;
    // Death by a signal is reported as a shell does: SIGTERM (15) gives 143.
    exitStatus_ = WIFEXITED(status) ? WEXITSTATUS(status) : WIFSIGNALED(status) ? 128 + WTERMSIG(status) : -1;
    if (errorFd_ >= 0) ::close(errorFd_);
    pid_ = -1;
    errorFd_ = -1;
    return usage.ru_maxrss;
}

}  // namespace engine
