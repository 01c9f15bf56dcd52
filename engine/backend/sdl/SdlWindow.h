#pragma once
// The game's window and the SDL_Renderer that draws into it. The window is resizable and high-DPI aware; its size in
// pixels (which on a high-DPI display is more than its size in window units) is what the game lays out for.
//
// The renderer is chosen for the machine: SDL's accelerated renderer with vsync when the GPU is real, else SDL's
// software renderer with the framebuffer hint off, so the window's pixels go straight to the display instead of
// through a software OpenGL (llvmpipe costs several times the CPU, memory and threads of the plain software path).
// SDL_RENDER_DRIVER in the environment overrides the choice.
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/sdl/Report.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlLibrary.h"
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
    static std::unique_ptr<SdlWindow> Open(const WindowOptions& options, Report report, std::string* error);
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

    // The drawable size in pixels.
    Vec2 PixelSize() const;
    // A point in window units (mouse events) in pixels.
    Vec2 ToPixels(float x, float y) const;
    void SetFullscreen(bool fullscreen);
    bool fullscreen() const;

private:
    explicit SdlWindow(Report report) : report_(std::move(report)) {}

    Report report_;
    SdlSubsystem video_{SDL_INIT_VIDEO | SDL_INIT_EVENTS};
    WindowPtr window_;
    RendererPtr renderer_;
    std::string rendererName_;
    bool vsync_ = false;
};

// Whether the machine's OpenGL is a real GPU rather than a software rasteriser (llvmpipe, softpipe, swrast): false
// without a GPU device or when OpenGL cannot be asked.
bool HasRealGpu();

}  // namespace engine::sdl
