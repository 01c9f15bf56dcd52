#pragma once
// The renderer of the SDL backend: draws a frame's draw list with an SDL_Renderer (a window's, or the software one
// of an offscreen surface). Images are textured rectangles (sprites rasterised at the size they are drawn, a white
// texel for plain colour, a placeholder for a broken sprite) tinted by their colour, faded by their opacity, cut by
// their fill (a horizontal bar from the left, a vertical one from the bottom, a radial one clockwise from the top),
// turned and mirrored as their objects are, nine-sliced when the sprite says so (PanelTextures); texts are TextPainter blocks placed
// by the label's alignment.
//
// Objects that grow and shrink in an animation keep their textures: pictures and texts are rasterised at their
// unscaled size and drawn scaled. A frame that would draw exactly what the last one drew is not drawn again, so an
// idle screen costs no pixels.
#include <cstdint>

#include "engine/backend/Renderer.h"
#include "engine/backend/ResourceStore.h"
#include "engine/backend/sdl/PanelTextures.h"
#include "engine/log/LineSink.h"
#include "engine/backend/sdl/SpriteTextures.h"
#include "engine/backend/sdl/TextPainter.h"

namespace engine::sdl {

class SdlRenderer final : public Renderer {
public:
    // What is under everything: the colour the screen is cleared to.
    static constexpr SDL_Color kBackground{0x12, 0x16, 0x1F, 0xFF};

    // `renderer` must outlive this object.
    SdlRenderer(SDL_Renderer* renderer, const ResourceStore& resources, LineSink report);

    void Draw(const DrawList& frame, Vec2 screen) override;
    // The next frame is drawn even if nothing in it changed (the window's pixels were lost).
    void Invalidate() { lastFrame_ = 0; }

    int64_t framesDrawn() const { return drawn_; }
    int64_t framesSkipped() const { return skipped_; }
    SpriteTextures& sprites() { return sprites_; }
    TextPainter& texts() { return texts_; }

private:
    struct Tint {
        uint8_t r = 255, g = 255, b = 255, a = 255;
    };
    // The texture an image is drawn from, and a panel's edges (null for a picture stretched whole).
    struct ImageTexture {
        SpriteTextures::Texture texture;
        const std::array<float, 4>* border = nullptr;
        float textureScale = 1;  // texture pixels per sprite pixel, for a panel's edges
    };
    void DrawImage(const DrawItem& item, float unit);
    ImageTexture FindTexture(std::string_view name, const DrawPlacement& placement, float unit);
    // A panel, cut to its fill by clipping.
    void DrawPanel(const ImageTexture& image, const DrawPlacement& placement, const ImageQuad& quad, float fill,
                   Tint tint);
    // A picture or a plain rectangle, cut to its fill from the right or the top.
    void DrawFilled(const SpriteTextures::Texture& texture, const DrawPlacement& placement, bool horizontal, float fill,
                    Tint tint);
    void DrawText(const DrawItem& item);
    // Whether `dst`, turned as placed, misses the screen. The software renderer turns a texture through a copy of
    // it even when none of it shows, as the decorations beside a wide layout would on a narrow screen.
    bool OffScreen(const SDL_FRect& dst, const DrawPlacement& placement) const;
    // One piece of a texture: `src` in texels to `dst` in pixels, turned about `pivot` (screen pixels); nothing when
    // it is off the screen.
    void Copy(const SpriteTextures::Texture& texture, const SDL_FRect& src, const SDL_FRect& dst,
              const DrawPlacement& placement);
    void DrawSliced(const SpriteTextures::Texture& texture, const std::array<float, 4>& border, float textureScale,
                    const DrawPlacement& placement, const ImageQuad& image, Tint tint);
    void DrawRadial(const SpriteTextures::Texture& texture, const DrawPlacement& placement, float fill, Tint tint);
    static uint64_t Fingerprint(const DrawList& frame, Vec2 screen);

    SDL_Renderer* renderer_;
    SpriteTextures sprites_;
    TextPainter texts_;
    PanelTextures panels_;
    Vec2 screen_;
    uint64_t lastFrame_ = 0;
    int64_t drawn_ = 0;
    int64_t skipped_ = 0;
    std::vector<SDL_Vertex> vertices_;  // scratch for radial fills
};

}  // namespace engine::sdl
