// The desktop game against the minimal SDL2 program (minimal_sdl_round), measured in one run, each printed with its
// target:
//   - start-up to the first drawn frame, with SDL's dummy video driver (median of --runs runs);
//   - the peak resident memory of that run;
//   - CPU while the game sits on its main view for --idle-seconds under a real X server (DISPLAY; scripts/bench
//     starts Xvfb), against the minimal program waiting on events as long. SDL's dummy driver polls, so idle is
//     not measured on it.
// The frame mid-round is a Google Benchmark (desktop_frame_bench.cpp), printed with the other ratios.
//
//   desktop_bench --game KALIMOR --minimal MINIMAL_SDL_ROUND [--runs N] [--idle-seconds S]
// Times are noisy here, so a missed target prints "over" and is not a failure; the status is non-zero only when a
// program cannot be run or never draws.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
constexpr const char* kFirstFrame = "first frame drawn";
constexpr auto kPatience = std::chrono::seconds(60);

struct Child {
    pid_t pid = -1;
    int err = -1;  // its standard error
    std::string seen;
};

// Starts `program` with `args`, its standard error piped back, standard output and input closed off; `env` entries
// ("NAME=value") are added to this process's environment.
std::optional<Child> Spawn(const std::string& program, const std::vector<std::string>& args,
                           const std::vector<std::string>& env) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return std::nullopt;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 2);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<std::string> argStore{program};
    argStore.insert(argStore.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argStore) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> envStore;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const bool replaced = std::any_of(env.begin(), env.end(), [&](const std::string& mine) {
            return entry.compare(0, mine.find('=') + 1, mine, 0, mine.find('=') + 1) == 0;
        });
        if (!replaced) envStore.push_back(entry);
    }
    envStore.insert(envStore.end(), env.begin(), env.end());
    std::vector<char*> envp;
    for (std::string& e : envStore) envp.push_back(e.data());
    envp.push_back(nullptr);
    Child child;
    const int failed = posix_spawn(&child.pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (failed != 0) {
        close(pipeFds[0]);
        return std::nullopt;
    }
    child.err = pipeFds[0];
    return child;
}

// Reads the child's standard error until a line holds `text`; false when it ends or time runs out first.
bool WaitFor(Child& child, const char* text) {
    const Clock::time_point until = Clock::now() + kPatience;
    while (Clock::now() < until) {
        if (child.seen.find(text) != std::string::npos) return true;
        pollfd p{child.err, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        char buffer[4096];
        const ssize_t n = read(child.err, buffer, sizeof buffer);
        if (n <= 0) return child.seen.find(text) != std::string::npos;
        child.seen.append(buffer, static_cast<size_t>(n));
    }
    return false;
}

// Waits for the child to end (sending SIGTERM first when asked); its peak resident memory in kilobytes.
long Finish(Child& child, bool terminate) {
    if (terminate) kill(child.pid, SIGTERM);
    // Keep its pipe drained so it never blocks writing its last words.
    std::thread drain([fd = child.err] {
        char buffer[4096];
        while (read(fd, buffer, sizeof buffer) > 0) {
        }
    });
    int status = 0;
    rusage usage{};
    wait4(child.pid, &status, 0, &usage);
    drain.join();
    close(child.err);
    return usage.ru_maxrss;
}

// User and system CPU of a running process, in seconds.
double CpuSeconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t close = stat.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream fields(stat.substr(close + 2));
    std::string skip;
    // Fields 3..13 come before utime (14) and stime (15).
    for (int i = 3; i <= 13; ++i) fields >> skip;
    double user = 0, system = 0;
    fields >> user >> system;
    return (user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

struct StartUp {
    double ms = 0;
    long peakKb = 0;
};

std::optional<StartUp> MeasureStartUp(const std::string& program, const std::vector<std::string>& args) {
    const Clock::time_point start = Clock::now();
    std::optional<Child> child = Spawn(program, args, {"SDL_VIDEODRIVER=dummy"});
    if (!child) return std::nullopt;
    const bool drew = WaitFor(*child, kFirstFrame);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const long peak = Finish(*child, !drew);
    if (!drew) {
        std::fprintf(stderr, "desktop_bench: %s drew no frame:\n%s\n", program.c_str(), child->seen.c_str());
        return std::nullopt;
    }
    return StartUp{ms, peak};
}

// CPU as a percentage of one core over `seconds`, once the program has drawn and settled.
std::optional<double> MeasureIdle(const std::string& program, const std::vector<std::string>& args, double seconds,
                                  bool terminate) {
    std::optional<Child> child = Spawn(program, args, {});
    if (!child) return std::nullopt;
    if (!WaitFor(*child, kFirstFrame)) {
        Finish(*child, true);
        std::fprintf(stderr, "desktop_bench: %s drew no frame:\n%s\n", program.c_str(), child->seen.c_str());
        return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the main view's entrance has played
    const double before = CpuSeconds(child->pid);
    const Clock::time_point from = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double used = CpuSeconds(child->pid) - before;
    const double wall = std::chrono::duration<double>(Clock::now() - from).count();
    Finish(*child, terminate);
    return 100 * used / wall;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

void Row(const char* what, const std::string& game, const std::string& minimal, const std::string& ratio,
         const char* target, bool ok) {
    std::printf("%-46s %12s %12s %8s %10s  %s\n", what, game.c_str(), minimal.c_str(), ratio.c_str(), target,
                ok ? "ok" : "over");
}

std::string Format(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

int main(int argc, char** argv) {
    std::string game, minimal;
    int runs = 5;
    double idleSeconds = 10;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string name = argv[i];
        if (name == "--game") game = argv[i + 1];
        if (name == "--minimal") minimal = argv[i + 1];
        if (name == "--runs") runs = std::max(1, std::atoi(argv[i + 1]));
        if (name == "--idle-seconds") idleSeconds = std::max(1.0, std::atof(argv[i + 1]));
    }
    if (game.empty() || minimal.empty()) {
        std::fprintf(stderr, "usage: desktop_bench --game KALIMOR --minimal MINIMAL_SDL_ROUND [--runs N] [--idle-seconds S]\n");
        return 2;
    }
    char pattern[] = "/tmp/kalimor-desktop-bench-XXXXXX";
    if (!mkdtemp(pattern)) return 1;
    const std::string data = pattern;
    const std::vector<std::string> size = {"--size", "1080x1920"};

    std::vector<double> gameMs, minimalMs, gameKb, minimalKb;
    for (int i = 0; i < runs; ++i) {
        std::vector<std::string> args = {"--frames", "1", "--data-dir", data};
        args.insert(args.end(), size.begin(), size.end());
        const std::optional<StartUp> g = MeasureStartUp(game, args);
        std::vector<std::string> margs = {"--frames", "1"};
        margs.insert(margs.end(), size.begin(), size.end());
        const std::optional<StartUp> m = MeasureStartUp(minimal, margs);
        if (!g || !m) {
            std::filesystem::remove_all(data);
            return 1;
        }
        gameMs.push_back(g->ms), minimalMs.push_back(m->ms);
        gameKb.push_back(static_cast<double>(g->peakKb)), minimalKb.push_back(static_cast<double>(m->peakKb));
    }
    std::printf("%-46s %12s %12s %8s %10s\n", "desktop measure", "game", "minimal", "ratio", "target");
    const double startRatio = Median(gameMs) / Median(minimalMs);
    Row("start-up to the first drawn frame (dummy video)", Format("%.0f ms", Median(gameMs)),
        Format("%.0f ms", Median(minimalMs)), Format("%.2fx", startRatio), "<= 2x", startRatio <= 2);
    const double memoryRatio = Median(gameKb) / Median(minimalKb);
    Row("peak resident memory of that run", Format("%.1f MB", Median(gameKb) / 1024),
        Format("%.1f MB", Median(minimalKb) / 1024), Format("%.2fx", memoryRatio), "<= 3x", memoryRatio <= 3);

    const char* display = std::getenv("DISPLAY");
    int status = 0;
    if (!display || !*display) {
        std::printf("%-46s  skipped: no X display (scripts/bench starts Xvfb)\n", "CPU idle on the main view");
    } else {
        const std::string label = "CPU idle on the main view, " + Format("%.0f s", idleSeconds) + " (X server)";
        const std::optional<double> g =
            MeasureIdle(game, {"--data-dir", data, "--size", "540x960"}, idleSeconds, true);
        const std::optional<double> m =
            MeasureIdle(minimal, {"--size", "540x960", "--idle", Format("%.0f", idleSeconds + 5)}, idleSeconds, true);
        if (g && m) {
            Row(label.c_str(), Format("%.2f %%", *g), Format("%.2f %%", *m), "-", "< 2 %", *g < 2);
        } else {
            status = 1;
        }
    }
    std::filesystem::remove_all(data);
    return status;
}
