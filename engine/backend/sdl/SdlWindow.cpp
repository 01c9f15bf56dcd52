/*
 * Opens a window with an SDL renderer on it and reports its size in pixels. Open works in a fixed
 * order: video driver, window size, accelerated or software drawing (decided by the environment or
 * by HasRealGpu), window, then renderer; without a usable driver, window or renderer it sets the
 * error text and returns null. PixelSize and Settle start from the size ScreenWindowSize gives,
 * while Density supplies the pixels per unit that PixelSize and ToPixels multiply by. Settle has
 * to be called repeatedly, because it hands the current time to settler_ and changes the window
 * only on its verdict.
 */
#include "engine/backend/sdl/SdlWindow.h"

#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <system_error>

#include "engine/backend/sdl/ScreenWindowSize.h"

namespace engine::sdl {

namespace {

// Width over height, 0.5625: a height is multiplied by it to get a width, and a width divided by
// it to get a height.
constexpr float kReferenceAspect = 1080.0f / 1920.0f;

// OpenGL renderers that draw on the CPU.
constexpr std::array<std::string_view, 6> kSoftwareGl = {"llvmpipe", "softpipe", "swrast", "Software Rasterizer",
                                                         "SWR", "Microsoft Basic Render"};

// The portrait reference fitted into most of the display's usable height.
void DefaultSize(int& width, int& height) {
    // Height is chosen first and width follows: a usable area 1000 high gives 900 by 506. The
    // minimums are applied after scaling, so on a tiny display they win over the 0.9 share.
    SDL_Rect usable{0, 0, 1080, 1920};
    // A failed query and an empty area are treated alike, as a 1280 by 720 display.
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0 || usable.h <= 0) usable = SDL_Rect{0, 0, 1280, 720};
    height = std::max(SdlWindow::kMinHeight, static_cast<int>(usable.h * 0.9f));
    width = std::max(SdlWindow::kMinWidth, static_cast<int>(std::lround(height * kReferenceAspect)));
    // On a display too narrow for that width the fit starts again from the width: 400 by 1000
    // usable first gives 506 wide, then 360 by 640.
    if (width > usable.w && usable.w > 0) {
        width = std::max(SdlWindow::kMinWidth, static_cast<int>(usable.w * 0.9f));
        height = static_cast<int>(std::lround(width / kReferenceAspect));
    }
}

}  // namespace

bool HasRealGpu() {
    // Without a render node there is no GPU to ask, and asking OpenGL would load a software one just to say so.
    std::error_code ec;
    // With an error code the iterator does not throw when the directory is missing; the loop runs
    // zero times and node stays false.
    bool node = false;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec))
        if (entry.path().filename().string().starts_with("renderD")) node = true;
    if (!node) return false;
    // An OpenGL context needs a window to be made on, so a hidden one of a single pixel stands in;
    // the video subsystem must already be running.
    SDL_Window* probe = SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe) return false;
    bool real = false;
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        using GetString = const unsigned char* (*)(unsigned int);
        constexpr unsigned int kGlRenderer = 0x1F01;
        // The function is looked up through SDL while the context is current, so this code needs
        // no OpenGL library at link time.
        if (auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"))) {
            const auto* name = reinterpret_cast<const char*>(get(kGlRenderer));
            // A substring test, because drivers add details to the name: "llvmpipe (LLVM)" still
            // counts as software. strstr needs terminated strings, so kSoftwareGl must hold
            // literals, not slices of longer text. A null name counts as no GPU.
            real = name && std::none_of(kSoftwareGl.begin(), kSoftwareGl.end(),
                                        [&](std::string_view soft) { return std::strstr(name, soft.data()); });
        }
        // The context goes before the window it was made on.
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return real;
}

std::unique_ptr<SdlWindow> SdlWindow::Open(const WindowOptions& options, LineSink report, std::string* error) {
    // The constructor is private, hence no make_unique. From here each early return destroys
    // whatever has been opened so far.
    std::unique_ptr<SdlWindow> w(new SdlWindow(std::move(report)));
    if (!w->video_.ok()) {
        *error = "no display to open the window on (" + w->video_.error() + ")";
        return nullptr;
    }
    // Without a display SDL falls back on drivers that show nothing; they are used only when asked for by name
    // (SDL_VIDEODRIVER=dummy for measuring start-up).
    const char* asked = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    // SDL returns null when no driver is active, and a string_view must not be built from null.
    const std::string_view current = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    if ((current == "offscreen" || current == "dummy") && !(asked && *asked)) {
        *error = "no display to open the window on (SDL found none, only its " + std::string(current) + " driver)";
        return nullptr;
    }
    int width = options.width, height = options.height;
    // One missing dimension replaces both: 800 by 0 becomes the default size, not 800 wide.
    if (width <= 0 || height <= 0) DefaultSize(width, height);
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    const char* driver = SDL_getenv("SDL_RENDER_DRIVER");
    const bool userChoice = driver && *driver;
    // A driver named in the environment settles the matter without the OpenGL probe; an empty
    // value counts as not set.
    const bool accelerated = userChoice ? std::string_view(driver) != "software" : HasRealGpu();
    // Set before the window and renderer exist, so that it is in force when the software renderer
    // first asks for the window's surface.
    if (!accelerated) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    w->window_.reset(SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                      height, flags));
    if (!w->window_) {
        *error = "the window cannot be opened (" + SdlError() + ")";
        return nullptr;
    }
    SDL_SetWindowMinimumSize(w->window_.get(), kMinWidth, kMinHeight);
    if (!options.icon.empty()) {
        // An icon that cannot be loaded is skipped silently; the window opens without it.
        if (SurfacePtr icon{IMG_Load(options.icon.c_str())}) SDL_SetWindowIcon(w->window_.get(), icon.get());
    }
    const Uint32 rendererFlags = accelerated ? SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC
                                             : SDL_RENDERER_SOFTWARE;
    w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, rendererFlags));
    // The GPU probe may pass and the renderer still fail, so software gets a second try. The
    // message is built first, while SdlError still describes the first failure.
    if (!w->renderer_ && accelerated) {
        Say(w->report_, "window: no accelerated renderer (" + SdlError() + "); drawing in software");
        w->renderer_.reset(SDL_CreateRenderer(w->window_.get(), -1, SDL_RENDERER_SOFTWARE));
    }
    if (!w->renderer_) {
        *error = "the window has no renderer (" + SdlError() + ")";
        return nullptr;
    }
    SDL_RendererInfo info;
    // If the query fails the window is still usable, with an empty renderer name and vsync_ left
    // false.
    if (SDL_GetRendererInfo(w->renderer_.get(), &info) == 0) {
        w->rendererName_ = info.name ? info.name : "";
        // The software renderer's "vsync" does not wait for the display; only an accelerated one's does.
        w->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    }
    SDL_StartTextInput();
    return w;
}

// The renderer draws into the window, so it is destroyed first. video_ is declared before both and
// therefore shuts down after this body has released them.
SdlWindow::~SdlWindow() {
    renderer_.reset();
    window_.reset();
}

int SdlWindow::refreshRate() const {
    SDL_DisplayMode mode;
    // SDL gives a negative index on failure; the first display is asked instead.
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window_.get()));
    if (SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
    return 60;
}

Vec2 SdlWindow::Density() const {
    // The ratio of the renderer's output to the window's recorded size: 1600 pixels over 800 units
    // is 2. A failed query or an empty size gives 1 on both axes, which also keeps the division
    // from meeting zero.
    int units = 0, unitsHigh = 0, pixels = 0, pixelsHigh = 0;
    SDL_GetWindowSize(window_.get(), &units, &unitsHigh);
    if (SDL_GetRendererOutputSize(renderer_.get(), &pixels, &pixelsHigh) != 0 || units <= 0 || unitsHigh <= 0 ||
        pixels <= 0 || pixelsHigh <= 0)
        return Vec2{1, 1};
    return Vec2{static_cast<float>(pixels) / static_cast<float>(units),
                static_cast<float>(pixelsHigh) / static_cast<float>(unitsHigh)};
}

Vec2 SdlWindow::PixelSize() const {
    Vec2 units;
    // Where the screen's own answer is unavailable, SDL's record is used.
    if (const std::optional<Vec2> onScreen = ScreenWindowSize(window_.get())) {
        units = *onScreen;
    } else {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_.get(), &w, &h);
        units = Vec2{static_cast<float>(w), static_cast<float>(h)};
    }
    const Vec2 density = Density();
    // Rounded, since a fractional density seldom gives whole pixels: 401 units at 1.5 make 601.5,
    // so 602. The floor of 1 spares callers a zero size.
    return Vec2{std::max(std::round(units.x * density.x), 1.0f), std::max(std::round(units.y * density.y), 1.0f)};
}

Vec2 SdlWindow::ToPixels(float x, float y) const {
    const Vec2 density = Density();
    return Vec2{x * density.x, y * density.y};
}

void SdlWindow::SetFullscreen(bool fullscreen) {
    if (SDL_SetWindowFullscreen(window_.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
        Say(report_, "window: cannot change to " + std::string(fullscreen ? "full screen" : "a window") + " (" +
                         SdlError() + ")");
}

void SdlWindow::Settle() {
    const std::optional<Vec2> onScreen = ScreenWindowSize(window_.get());
    // With no size from the screen there is nothing to compare the record against.
    if (!onScreen) return;
    int w = 0, h = 0;
    SDL_GetWindowSize(window_.get(), &w, &h);
    const Vec2 recorded{static_cast<float>(w), static_cast<float>(h)};
    const int onScreenW = static_cast<int>(onScreen->x), onScreenH = static_cast<int>(onScreen->y);
    switch (settler_.Observe(recorded, *onScreen, fullscreen(), WindowSettler::Clock::now())) {
        case WindowSettler::Settle::None: return;
        case WindowSettler::Settle::Withdraw:
            Say(report_, "window: no window manager made the window full screen; it stays a window of " +
                             std::to_string(onScreenW) + "x" + std::to_string(onScreenH));
            // Full screen is left before the size is set, because SDL does not resize a
            // full-screen desktop window. The fall-through then gives the record the size on the
            // screen, as in the other case.
            SDL_SetWindowFullscreen(window_.get(), 0);
            [[fallthrough]];
        case WindowSettler::Settle::TakeScreenSize: SDL_SetWindowSize(window_.get(), onScreenW, onScreenH); return;
    }
}

bool SdlWindow::fullscreen() const {
    // Read from SDL at each call instead of kept in a member, so a request or a withdrawal in
    // Settle shows at once.
    return (SDL_GetWindowFlags(window_.get()) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0;
}

}  // namespace engine::sdl
