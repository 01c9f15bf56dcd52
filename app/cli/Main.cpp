/*
 * Carries one run from its arguments to an exit status. The argc/argv overload ignores SIGPIPE and
 * passes views of the arguments to the span overload, which answers help and version at once and
 * otherwise starts the window or a headless session. The headless path finds the folders, opens
 * the script, takes the data folder, starts the runtime and runs the session, in that order, and
 * leaves at the first step that fails.
 */
#include "app/cli/Main.h"

#include <csignal>
#include <exception>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/cli/ExitStatus.h"
#include "app/cli/Options.h"
#include "app/desktop/DesktopGame.h"
#include "app/driver/Session.h"
#include "app/runtime/Runtime.h"
#include "app/runtime/Startup.h"
#include "engine/backend/sdl/OffscreenCanvas.h"

namespace app {

namespace {

// Returns the failure's own status, so a failed start is reported and left in one statement.
int Say(std::ostream& err, const StartupFailure& failure) {
    err << "kalimor: " << failure.line << "\n";
    return failure.status;
}

int RunHeadless(const Options& options, std::ostream& out, std::ostream& err, const MainHooks& hooks) {
    // Headless, every platform service is its scriptable double: nothing leaves the machine or the data folder.
    Startup startup({.services = RuntimeSettings::Services::Scripted,
                     .seed = options.seed,
                     .assets = options.assets,
                     .dataDir = options.dataDir,
                     .sceneDirs = options.sceneDirs,
                     .extend = hooks.extend});
    if (!startup.FindFolders()) return Say(err, startup.failure());
    std::ifstream file;
    std::istream* script = &std::cin;
    // Opened before the data folder is taken, so a script that cannot be read ends the run with
    // status 2 before the folder is claimed.
    if (options.script != "-") {
        file.open(options.script, std::ios::binary);
        if (!file) {
            err << "kalimor: cannot read the script " << options.script << "\n";
            return kBadArguments;
        }
        script = &file;
    }
    if (!startup.TakeDataFolder()) return Say(err, startup.failure());
    std::unique_ptr<Runtime> runtime = startup.Start();
    if (!runtime) return Say(err, startup.failure());
    // --render: frames are also drawn to pixels, by the software renderer, without a window or a display.
    std::optional<engine::sdl::OffscreenCanvas> canvas;
    if (options.render) {
        engine::Log& log = runtime->engine().log();
        // The callback keeps a reference to the runtime's log, so the canvas must go before the
        // runtime does; declared after it, the canvas is destroyed first.
        canvas.emplace(runtime->resources(), [&log](const std::string& line) { log.Error(line); });
    }
    Session session(*runtime, out, canvas ? &*canvas : nullptr);
    const int status = session.Run(*script);
    if (status != kDone) err << "kalimor: the replies could not be written to standard output\n";
    return status;
}

}  // namespace

int RunMain(std::span<const std::string_view> args, std::ostream& out, std::ostream& err, const MainHooks& hooks) {
    const ParsedOptions parsed = ParseOptions(args);
    if (!parsed.options) {
        err << "kalimor: " << parsed.error << "\n";
        return kBadArguments;
    }
    const Options& options = *parsed.options;
    switch (options.mode) {
        case Options::Mode::Help: out << HelpText(); return kDone;
        case Options::Mode::Version: out << "kalimor " << KALIMOR_VERSION << "\n"; return kDone;
        case Options::Mode::Window:
        case Options::Mode::Headless: break;
    }
    // Whatever a run throws is reported by one of the handlers and falls through to kFault at the
    // end.
    try {
        if (options.mode == Options::Mode::Window) return RunWindow(options, err, hooks);
        return RunHeadless(options, out, err, hooks);
    } catch (const std::exception& e) {
        err << "kalimor: " << (options.mode == Options::Mode::Window ? "fault: " : "driver fault: ") << e.what() << "\n";
    } catch (...) {
        err << "kalimor: " << (options.mode == Options::Mode::Window ? "fault" : "driver fault")
            << ": an unknown exception\n";
    }
    return kFault;
}

int RunMain(int argc, char** argv, const MainHooks& hooks) {
    // A reader that goes away makes writes fail (and the session end with status 1) instead of killing the process.
    std::signal(SIGPIPE, SIG_IGN);
    // The program name is skipped only if there is one: argc 3 gives two arguments, and argc 0 an
    // empty list instead of a range starting past its end.
    std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
    return RunMain(args, std::cout, std::cerr, hooks);
}

}  // namespace app
