// The desktop game against the minimal SDL2 program (minimal_sdl_round), measured in one run, each printed with its
// target:
//   - start-up to the first drawn frame, with SDL's dummy video driver (median of --runs runs), once as this machine
//     is (often no sound device: the audio opening fails fast) and once with SDL's dummy audio driver, which opens
//     as a sound card does, so the game's sound start-up is measured as a player with speakers meets it;
//   - the peak resident memory of that run;
//   - CPU while the game sits on its main view for --idle-seconds under a real X server (DISPLAY; scripts/bench
//     starts Xvfb), after a walk through every screen clicked with xdotool (ScreenTour.h), so that anything a visit
//     leaves running counts; against the minimal program waiting on events as long. SDL's dummy driver polls, so
//     idle is not measured on it.
// The frame mid-round is a Google Benchmark (desktop_frame_bench.cpp), printed with the other ratios.
//
//   desktop_bench --game KALIMOR --minimal MINIMAL_SDL_ROUND [--runs N] [--idle-seconds S]
// Times are noisy here, so a missed target prints "over" and is not a failure; the status is non-zero only when a
// program cannot be run or never draws.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "bench/desktop/ScreenTour.h"
#include "engine/platform/ChildProcess.h"
#include "engine/platform/TempFolder.h"

namespace {

using Clock = std::chrono::steady_clock;
using engine::ChildProcess;
constexpr const char* kFirstFrame = "first frame drawn";
constexpr auto kPatience = std::chrono::seconds(60);

std::optional<ChildProcess> Start(const std::string& program, const std::vector<std::string>& args,
                                  const std::vector<std::string>& env) {
    std::string error;
    std::optional<ChildProcess> child = ChildProcess::Start(program, args, env, &error);
    if (!child) std::fprintf(stderr, "desktop_bench: %s\n", error.c_str());
    return child;
}

struct StartUp {
    double ms = 0;
    long peakKb = 0;
};

std::optional<StartUp> MeasureStartUp(const std::string& program, const std::vector<std::string>& args,
                                      const std::vector<std::string>& env) {
    const Clock::time_point start = Clock::now();
    std::optional<ChildProcess> child = Start(program, args, env);
    if (!child) return std::nullopt;
    const bool drew = child->WaitForText(kFirstFrame, kPatience);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    const long peak = child->Finish(!drew);
    if (!drew) {
        std::fprintf(stderr, "desktop_bench: %s drew no frame:\n%s\n", program.c_str(), child->errorText().c_str());
        return std::nullopt;
    }
    return StartUp{ms, peak};
}

// CPU as a percentage of one core over `seconds`, once the program has drawn and settled (and taken `tour`, when
// given, which ends where it began).
std::optional<double> MeasureIdle(const std::string& program, const std::vector<std::string>& args, double seconds,
                                  bool terminate, bench::ScreenTour* tour = nullptr) {
    std::optional<ChildProcess> child = Start(program, args, {});
    if (!child) return std::nullopt;
    if (!child->WaitForText(kFirstFrame, kPatience)) {
        child->Finish(true);
        std::fprintf(stderr, "desktop_bench: %s drew no frame:\n%s\n", program.c_str(), child->errorText().c_str());
        return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));  // the main view's entrance has played
    if (tour) {
        std::string error;
        if (!tour->Walk(&error) || !child->WaitForText(bench::ScreenTour::kLastLine, std::chrono::seconds(5))) {
            child->Finish(true);
            std::fprintf(stderr, "desktop_bench: the walk through the screens went astray: %s\n%s\n",
                         error.empty() ? "the window never paid the sponsor code" : error.c_str(),
                         child->errorText().c_str());
            return std::nullopt;
        }
        std::this_thread::sleep_for(std::chrono::seconds(2));  // the main view's entrance, once more
    }
    const double before = child->CpuSeconds();
    const Clock::time_point from = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
    const double used = child->CpuSeconds() - before;
    const double wall = std::chrono::duration<double>(Clock::now() - from).count();
    child->Finish(terminate);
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
    std::string error;
    const std::optional<engine::TempFolder> folder = engine::TempFolder::Create("kalimor-desktop-bench-", &error);
    if (!folder) {
        std::fprintf(stderr, "desktop_bench: %s\n", error.c_str());
        return 1;
    }
    const std::string data = folder->path().string();
    const std::vector<std::string> size = {"--size", "1080x1920"};

    struct Series {
        std::vector<double> gameMs, minimalMs, gameKb, minimalKb;
    };
    const struct {
        const char* label;
        std::vector<std::string> env;
    } setups[] = {{"start-up to the first drawn frame (dummy video)", {"SDL_VIDEODRIVER=dummy"}},
                  {"  the same with an audio device (dummy audio)", {"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"}}};
    std::vector<Series> series(std::size(setups));
    for (int i = 0; i < runs; ++i) {
        for (size_t k = 0; k < std::size(setups); ++k) {
            std::vector<std::string> args = {"--frames", "1", "--data-dir", data};
            args.insert(args.end(), size.begin(), size.end());
            const std::optional<StartUp> g = MeasureStartUp(game, args, setups[k].env);
            std::vector<std::string> margs = {"--frames", "1"};
            margs.insert(margs.end(), size.begin(), size.end());
            const std::optional<StartUp> m = MeasureStartUp(minimal, margs, setups[k].env);
            if (!g || !m) return 1;
            Series& s = series[k];
            s.gameMs.push_back(g->ms), s.minimalMs.push_back(m->ms);
            s.gameKb.push_back(static_cast<double>(g->peakKb)), s.minimalKb.push_back(static_cast<double>(m->peakKb));
        }
    }
    std::printf("%-46s %12s %12s %8s %10s\n", "desktop measure", "game", "minimal", "ratio", "target");
    for (size_t k = 0; k < std::size(setups); ++k) {
        const Series& s = series[k];
        const double startRatio = Median(s.gameMs) / Median(s.minimalMs);
        Row(setups[k].label, Format("%.0f ms", Median(s.gameMs)), Format("%.0f ms", Median(s.minimalMs)),
            Format("%.2fx", startRatio), "<= 2x", startRatio <= 2);
    }
    const Series& first = series.front();
    const double memoryRatio = Median(first.gameKb) / Median(first.minimalKb);
    Row("peak resident memory of that run", Format("%.1f MB", Median(first.gameKb) / 1024),
        Format("%.1f MB", Median(first.minimalKb) / 1024), Format("%.2fx", memoryRatio), "<= 3x", memoryRatio <= 3);

    const char* display = std::getenv("DISPLAY");
    int status = 0;
    if (!display || !*display) {
        std::printf("%-46s  skipped: no X display (scripts/bench starts Xvfb)\n", "CPU idle after every screen");
    } else {
        const std::string label =
            "CPU idle after every screen, " + Format("%.0f s", idleSeconds) + " (X server)";
        // The window plays from the tour's save on a folder of its own, the headless game beside it on another.
        bench::ScreenTour::Options look;
        look.display = display;
        look.windowData = folder->path() / "window";
        std::string why;
        std::optional<bench::ScreenTour> tour = bench::ScreenTour::Prepare(look, &why);
        if (!tour) std::fprintf(stderr, "desktop_bench: the walk through the screens cannot start: %s\n", why.c_str());
        const std::string size = std::to_string(look.width) + "x" + std::to_string(look.height);
        const std::optional<double> g =
            tour ? MeasureIdle(game, tour->WindowArguments(), idleSeconds, true, &*tour) : std::nullopt;
        const std::optional<double> m =
            MeasureIdle(minimal, {"--size", size, "--idle", Format("%.0f", idleSeconds + 5)}, idleSeconds, true);
        if (g && m) {
            Row(label.c_str(), Format("%.2f %%", *g), Format("%.2f %%", *m), "-", "< 2 %", *g < 2);
        } else {
            status = 1;
        }
    }
    return status;
}
