#pragma once
// A program started beside this one and watched from outside, for the tools that measure the game as a player runs
// it: its standard error is read back (to see when a line appears), its CPU time read while it runs, and its peak
// resident memory and exit status taken when it ends. Its standard input and output go nowhere. The program is ended and reaped when
// the object goes, so no child outlives the tool that started it.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class ChildProcess {
public:
    // Starts `program` (a bare name is looked for on PATH) with `args`; each `env` entry ("NAME=value") replaces or adds
    // to this process's environment.
    // Null with one line in *error when it cannot be started.
    static std::optional<ChildProcess> Start(const std::filesystem::path& program, const std::vector<std::string>& args,
                                             const std::vector<std::string>& env, std::string* error);

    ChildProcess(ChildProcess&& other) noexcept;
    ChildProcess& operator=(ChildProcess&&) = delete;
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    // Reads its standard error until what was read holds `text`; false when it closes or `patience` runs out first.
    bool WaitForText(std::string_view text, std::chrono::milliseconds patience);
    // Everything read from its standard error so far (all of it once it has finished).
    const std::string& errorText() const { return seen_; }
    // Its user and system CPU time so far, in seconds.
    double CpuSeconds() const;
    // Asks it to end (when `terminate`; otherwise waits for it to end by itself) and reaps it; its peak resident
    // memory in kilobytes. Its standard error is drained meanwhile, so it never blocks on a full pipe, and kept.
    long Finish(bool terminate);
    // Once finished: its exit status, or 128 plus the signal that ended it (the shell's way); -1 before.
    int exitStatus() const { return exitStatus_; }

private:
    ChildProcess(int pid, int errorFd) : pid_(pid), errorFd_(errorFd) {}

    int pid_ = -1;
    int errorFd_ = -1;
    std::string seen_;
    int exitStatus_ = -1;
};

}  // namespace engine
