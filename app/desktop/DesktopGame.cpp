#include "app/desktop/DesktopGame.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ostream>
#include <random>
#include <string>

#include "app/cli/ExitStatus.h"
#include "app/runtime/Runtime.h"
#include "app/runtime/Startup.h"
#include "engine/backend/SteadyTimeSource.h"
#include "engine/backend/sdl/FramePacer.h"
#include "engine/backend/sdl/MixerOutput.h"
#include "engine/backend/sdl/SdlClipboard.h"
#include "engine/backend/sdl/SdlInput.h"
#include "engine/backend/sdl/SdlRenderer.h"
#include "engine/backend/sdl/SdlWindow.h"
#include "engine/backend/sdl/StartNotice.h"
#include "engine/log/LineSink.h"

namespace app {

namespace {

namespace fs = std::filesystem;

// How long an idle game sleeps on the event queue before it runs a frame to look at its services' answers again.
constexpr int kIdleWaitMs = static_cast<int>(engine::Host::kIdlePollSeconds * 1000);
constexpr int kMinimisedWaitMs = 1000;
// The sleep on the event queue while nothing moves: until the next timed wait is due (rounded up, so the frame
// after it finds the wait over), at most the idle rate.
int IdleWaitMs(double dueSeconds) {
    const double ms = std::ceil(dueSeconds * 1000);
    return ms < kIdleWaitMs ? std::max(1, static_cast<int>(ms)) : kIdleWaitMs;
}
// A window smaller than this a side shows nothing useful; it is said once.
constexpr float kSliver = 64;
// A new size is said once it has held this long, so a window dragged to its size says only where it ended.
constexpr auto kSizeHolds = std::chrono::milliseconds(300);

std::string SizeText(engine::Vec2 size) {
    return std::to_string(static_cast<int>(size.x)) + "x" + std::to_string(static_cast<int>(size.y));
}

// The window's title, and the notice's.
constexpr const char* kTitle = "كلمور Kalimor";

// The line on standard error, and, when the player's data folder refuses the game, in a message box too, for a player
// who started the game from a menu and sees no terminal.
int Refuse(std::ostream& err, const StartupFailure& failure) {
    err << "kalimor: " << failure.line << "\n";
    if (!failure.folderRefused) return failure.status;
    err.flush();
    engine::sdl::ShowStartNotice(kTitle, failure.line);
    return failure.status;
}

// The window's loop, once everything is made.
class Desktop {
public:
    // Keeps references only, so everything passed in must outlive Run. `started` is the moment
    // RunWindow began, kept for the first-frame message.
    Desktop(Runtime& runtime, engine::sdl::SdlWindow& window, engine::sdl::SdlInput& input,
            engine::SteadyTimeSource& time, engine::sdl::SdlRenderer& renderer, engine::sdl::MixerOutput& audio,
            int64_t quitAfterFrames, std::chrono::steady_clock::time_point started)
        : runtime_(runtime),
          window_(window),
          input_(input),
          time_(time),
          renderer_(renderer),
          audio_(audio),
          quitAfterFrames_(quitAfterFrames),
          started_(started) {}

    void Run() {
        engine::Engine& engine = runtime_.engine();
        engine::Host& host = runtime_.host();
        bool wasMinimised = false;
        said_ = host.screen().size();
        for (;;) {
            window_.Settle();
            host.PumpInput();
            if (Quitting()) break;
            if (input_.minimised()) {
                time_.TakeFrameTime();  // the game's time stands still while it cannot be seen
                wasMinimised = true;
                engine::sdl::SdlInput::WaitForEvent(kMinimisedWaitMs);
                continue;
            }
            if (wasMinimised) {
                time_.TakeFrameTime();
                wasMinimised = false;
            }
            if (input_.TakeExposed()) renderer_.Invalidate();
            SaySliver(host.screen().size());
            SaySize(host.screen().size());
            host.RunFrame();
            if (renderer_.framesDrawn() == 1 && !saidFirst_) {
                saidFirst_ = true;
                const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                    std::chrono::steady_clock::now() - started_);
                engine.log().Info("window: first frame drawn " + std::to_string(ms.count()) + " ms after start");
                // The device has been opening beside the start-up; whatever it met is said now, not at the first
                // sound.
                audio_.FinishOpening();
            }
            if (quitAfterFrames_ > 0 && engine.clock().frameCount >= quitAfterFrames_) engine.RequestQuit();
            if (Quitting()) break;
            if (host.input().WindowKeyWentDown(engine::Key::F11)) window_.SetFullscreen(!window_.fullscreen());
            const int target = engine.clock().targetFrameRate;
            pacer_.SetRate(target > 0 ? target : window_.vsync() ? 0 : window_.refreshRate());
            const double due = host.FrameDueIn();
            if (due <= 0) {
                pacer_.Wait();
            } else {
                engine::sdl::SdlInput::WaitForEvent(IdleWaitMs(due));
                pacer_.Restart();
            }
        }
    }

private:
    bool Quitting() {
        engine::Engine& engine = runtime_.engine();
        if (!engine.quitRequested() && !engine.hasQuit()) return false;
        engine.Quit();  // the quit notifications, once
        return true;
    }
    void SaySliver(engine::Vec2 size) {
        const bool sliver = size.x < kSliver || size.y < kSliver;
        if (sliver && !sliver_)
            runtime_.engine().log().Info("window: " + SizeText(size) +
                                         " pixels is too small to show the game; it is drawn again when larger");
        sliver_ = sliver;
    }
    // The size the game is laid out for, once it holds.
    void SaySize(engine::Vec2 size) {
        const auto now = std::chrono::steady_clock::now();
        if (size != heard_) {
            heard_ = size;
            heardAt_ = now;
        }
        if (heard_ == said_ || now - heardAt_ < kSizeHolds) return;
        said_ = heard_;
        runtime_.engine().log().Info("window: now " + SizeText(said_) + " pixels, " +
                                     (window_.fullscreen() ? "full screen" : "in a window"));
    }

    Runtime& runtime_;
    engine::sdl::SdlWindow& window_;
    engine::sdl::SdlInput& input_;
    engine::SteadyTimeSource& time_;
    engine::sdl::SdlRenderer& renderer_;
    engine::sdl::MixerOutput& audio_;
    int64_t quitAfterFrames_;
    std::chrono::steady_clock::time_point started_;
    engine::sdl::FramePacer pacer_;
    bool sliver_ = false;
    bool saidFirst_ = false;
    engine::Vec2 said_, heard_;
    std::chrono::steady_clock::time_point heardAt_;
};


std::unique_ptr<engine::sdl::SdlWindow> OpenWindow(const Options& options, const fs::path& assets,
                                                   const engine::LineSink& report, std::ostream& err) {
    engine::sdl::WindowOptions look;
    look.fullscreen = options.fullscreen;
    look.width = options.width;
    look.height = options.height;
    look.title = kTitle;
    look.icon = assets / "icons" / "kalimor-256.png";
    std::string error;
    std::unique_ptr<engine::sdl::SdlWindow> window = engine::sdl::SdlWindow::Open(look, report, &error);
    if (!window) err << "kalimor: " << error << "; `kalimor --headless` plays a scripted session without one\n";
    return window;
}

// The window's parts joined to the runtime, the first scene loaded, and frames until the game ends.
int Play(Runtime& runtime, engine::sdl::SdlWindow& window, engine::sdl::SdlInput& input, engine::SteadyTimeSource& time,
         engine::sdl::MixerOutput& audio, const engine::LineSink& report, const Options& options,
         std::chrono::steady_clock::time_point started, std::ostream& err) {
    // Nobody reads the log here but its standard error sink: the start-up's lines are there already.
    runtime.engine().log().StopCapture();
    runtime.engine().log().Info("window: " + SizeText(window.PixelSize()) + " pixels, drawn by " +
                                window.rendererName() + (window.vsync() ? " with vsync" : ""));
    engine::sdl::SdlRenderer renderer(window.renderer(), runtime.resources(), report);
    runtime.host().SetRenderer(&renderer);
    // Sharing copies to the clipboard, and the game's share sheet says so.
    engine::sdl::SdlClipboard clipboard;
    runtime.services().SetClipboard(&clipboard, [&engine = runtime.engine()](std::string title) {
        engine.log().Info("share: \"" + title + "\" is on the clipboard, ready to paste");
    });
    BootRequest boot;
    boot.scene = 0;  // the splash, which opens the game scene by itself
    const engine::Vec2 pixels = window.PixelSize();
    boot.screen = {static_cast<int>(pixels.x), static_cast<int>(pixels.y)};
    std::string error;
    int status = kDone;
    if (runtime.Boot(boot, &error)) {
        Desktop(runtime, window, input, time, renderer, audio, options.quitAfterFrames, started).Run();
    } else {
        err << "kalimor: " << error << "\n";
        status = kFault;
    }
    runtime.services().SetClipboard(nullptr, nullptr);
    runtime.host().SetRenderer(nullptr);
    return status;
}

}  // namespace

int RunWindow(const Options& options, std::ostream& err, const MainHooks& hooks) {
    const auto started = std::chrono::steady_clock::now();
    Startup startup({.services = RuntimeSettings::Services::Desktop,
                     .seed = options.seedGiven ? options.seed : std::random_device{}(),
                     .assets = options.assets,
                     .dataDir = options.dataDir,
                     .sceneDirs = options.sceneDirs,
                     .extend = hooks.extend});
    // Held before the window opens, so a second start shows no window of its own, only why it cannot start.
    if (!startup.FindFolders() || !startup.TakeDataFolder()) return Refuse(err, startup.failure());

    // What the backend meets goes to the game's log once it exists, to standard error before.
    Runtime* live = nullptr;
    const engine::LineSink report = [&live, &err](const std::string& line) {
        if (live)
            live->engine().log().Error(line);
        else
            err << "kalimor: " << line << "\n";
    };
    std::unique_ptr<engine::sdl::SdlWindow> window = OpenWindow(options, startup.assets(), report, err);
    if (!window) return kBadArguments;
    // Opens the audio device on its own thread while the game starts.
    auto audio = std::make_shared<engine::sdl::MixerOutput>(report);
    engine::sdl::SdlInput input(*window);
    engine::SteadyTimeSource time;
    std::unique_ptr<Runtime> runtime = startup.Start(engine::Backend{nullptr, &input, &time, audio});
    if (!runtime) return Refuse(err, startup.failure());
    live = runtime.get();
    const int status = Play(*runtime, *window, input, time, *audio, report, options, started, err);
    live = nullptr;
    return status;
}

}  // namespace app
