#pragma once
// Frames drawn without a window: SDL's software renderer on a surface of the screen's size, remade when the screen
// changes size. Needs no display, so the headless driver draws real frames with it (`--render`) and writes them out
// as PNG files (`screenshot`).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/backend/Renderer.h"
#include "engine/backend/ResourceStore.h"
#include "engine/log/LineSink.h"
#include "engine/backend/sdl/SdlRenderer.h"

namespace engine::sdl {

class OffscreenCanvas final : public Renderer {
public:
    // Larger screens are drawn at this many pixels a side at most.
    static constexpr int kMaxSide = 8192;

    OffscreenCanvas(const ResourceStore& resources, LineSink report);
    ~OffscreenCanvas() override;

    void Draw(const DrawList& frame, Vec2 screen) override;

    // Writes the last frame drawn as a PNG file; false with one line in *error when none was drawn or it cannot be
    // written.
    bool SavePng(const std::filesystem::path& file, std::string* error) const;

    int64_t frames() const { return frames_; }
    // The last frame's pixels (ARGB8888); null before the first.
    const SDL_Surface* pixels() const { return surface_.get(); }
    SdlRenderer* renderer() { return renderer_.get(); }

private:
    bool Resize(int width, int height);

    const ResourceStore& resources_;
    LineSink report_;
    SurfacePtr surface_;
    RendererPtr sdlRenderer_;
    std::unique_ptr<SdlRenderer> renderer_;
    int64_t frames_ = 0;
};

}  // namespace engine::sdl
