/*
 * Draws frames into a surface in memory through SDL's software renderer. Draw rounds the screen
 * size to whole pixels, remakes the surface and both renderers when that size changes, and hands
 * the list to SdlRenderer; SavePng then writes what the surface holds.
 */
#include "engine/backend/sdl/OffscreenCanvas.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

namespace engine::sdl {

OffscreenCanvas::OffscreenCanvas(const ResourceStore& resources, LineSink report)
    : resources_(resources), report_(std::move(report)) {}

OffscreenCanvas::~OffscreenCanvas() {
    // The textures go before the renderer that made them, and it before its surface.
    renderer_.reset();
    sdlRenderer_.reset();
    surface_.reset();
}

bool OffscreenCanvas::Resize(int width, int height) {
    renderer_.reset();
    sdlRenderer_.reset();
    surface_.reset(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (surface_) sdlRenderer_.reset(SDL_CreateSoftwareRenderer(surface_.get()));
    if (!surface_ || !sdlRenderer_) {
        Say(report_, "renderer: cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                         " offscreen frame (" + SdlError() + ")");
        // With both dropped, surface_ stays null, so the next Draw tries to make the canvas again
        // instead of drawing on half of one.
        surface_.reset();
        sdlRenderer_.reset();
        return false;
    }
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_.get(), resources_, report_);
    return true;
}

void OffscreenCanvas::Draw(const DrawList& frame, Vec2 screen) {
    auto side = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 1, kMaxSide); };
    const int width = side(screen.x), height = side(screen.y);
    // A screen of 1280.4 by 0 becomes 1280x1, so no side is ever zero. If the canvas cannot be
    // made the frame is dropped and not counted in frames_.
    if ((!surface_ || surface_->w != width || surface_->h != height) && !Resize(width, height)) return;
    renderer_->Draw(frame, screen);
    ++frames_;
}

bool OffscreenCanvas::SavePng(const std::filesystem::path& file, std::string* error) const {
    if (!surface_ || frames_ == 0) {
        *error = "no frame has been drawn yet";
        return false;
    }
    if (IMG_SavePNG(surface_.get(), file.c_str()) != 0) {
        *error = "cannot write " + file.string() + " (" + SdlError() + ")";
        return false;
    }
    return true;
}

}  // namespace engine::sdl
