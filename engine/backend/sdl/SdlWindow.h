#pragma once
// The game's window and the SDL_Renderer that draws into it. The window is resizable and high-DPI aware; its size in
// pixels (which on a high-DPI display is more than its size in window units) is what the game lays out for. That size
// is the one on the screen, not SDL's record of it, which a full-screen change can leave wrong (WindowSettler.h);
// Settle puts the record right between frames.
//
// The renderer is chosen for the machine: SDL's accelerated renderer with vsync when the GPU is real, else SDL's
// software renderer with the framebuffer hint off, so the window's pixels go straight to the display instead of
// through a software OpenGL (llvmpipe costs several times the CPU, memory and threads of the plain software path).
// SDL_RENDER_DRIVER in the environment overrides the choice.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/log/LineSink.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlLibrary.h"
#include "engine/backend/sdl/WindowSettler.h"
#include "engine/ui/Vec2.h"

namespace engine::sdl {

struct WindowOptions {
    bool fullscreen = false;
    int width = 0, height = 0;  // 0: the portrait reference fitted to the display
    std::string title = "Kalimor";
    std::filesystem::path icon;  // a PNG; empty: none
};

class SdlWindow {
public:
    // Smaller windows are not offered: the game cannot be read below this.
    static constexpr int kMinWidth = 180, kMinHeight = 180;

    // The window, or null with one line in *error: no display to open it on, or no renderer for it.
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, LineSink report, std::string* error);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* window() const { return window_.get(); }
    SDL_Renderer* renderer() const { return renderer_.get(); }
    // What draws: "software" or the accelerated driver's name; and whether presenting waits for the display.
    const std::string& rendererName() const { return rendererName_; }
    bool vsync() const { return vsync_; }
    // The display's refresh rate (60 when it does not say).
    int refreshRate() const;

    // The window's size on the screen in pixels.
    Vec2 PixelSize() const;
    // A point in window units (mouse events) in pixels.
    Vec2 ToPixels(float x, float y) const;
    // Asks for full screen or a window; the window manager decides, and PixelSize follows what it does.
    void SetFullscreen(bool fullscreen);
    // Whether SDL records the window full screen (asked for and not yet found refused).
    bool fullscreen() const;
    // Brings SDL's record of the window in line with the screen once they have disagreed for longer than a window
    // manager takes to answer: a full screen that was never made is withdrawn, with one line on the report.
    void Settle();

private:
    explicit SdlWindow(LineSink report) : report_(std::move(report)) {}
    // Pixels per window unit on each axis.
    Vec2 Density() const;

    LineSink report_;
    SdlSubsystem video_{SDL_INIT_VIDEO | SDL_INIT_EVENTS};
    WindowPtr window_;
    RendererPtr renderer_;
    std::string rendererName_;
    bool vsync_ = false;
    WindowSettler settler_;
};

// Whether the machine's OpenGL is a real GPU rather than a software rasteriser (llvmpipe, softpipe, swrast): false
// without a GPU device or when OpenGL cannot be asked.
bool HasRealGpu();

}  // namespace engine::sdl
