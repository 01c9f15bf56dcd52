/*
 * Paints a DrawList with SDL, item by item in list order, and skips the whole frame when its
 * fingerprint equals that of the last one painted. Images go from DrawImage to one of three ways
 * of drawing: a radial fan of triangles, a nine-slice panel, or a plain stretched picture; text is
 * fetched as a ready block and placed by its alignment. Nearly all of it ends in Copy, which drops
 * what is off screen and applies mirroring and rotation. Tint, blend mode and clip are state kept
 * by SDL's textures and renderer, so each path sets what it relies on.
 */
#include "engine/backend/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "engine/ui/Layout.h"

namespace engine::sdl {

namespace {

// Items scaled below this on either axis are not drawn, which also keeps the later divisions by
// the scale from meeting zero.
constexpr float kTiny = 1e-3f;

// Rounds to the nearest step after clamping: 0.5 gives 127.5 and so 128.
uint8_t Byte(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); }

// At least 1, so a picture is never asked for at a size of zero.
int Pixels(float v) { return std::max(1, static_cast<int>(std::lround(v))); }

// Turns a point about the pivot: with the pivot at the origin and 90 degrees, (1, 0) goes to (0,
// 1), from the right to below. That is the same direction SDL_RenderCopyExF turns.
SDL_FPoint Turn(SDL_FPoint p, Vec2 pivot, float degrees) {
    if (degrees == 0) return p;
    const float a = degrees * std::numbers::pi_v<float> / 180;
    const float c = std::cos(a), s = std::sin(a);
    const float dx = p.x - pivot.x, dy = p.y - pivot.y;
    // y grows downwards, so this turns clockwise on screen.
    return SDL_FPoint{pivot.x + dx * c - dy * s, pivot.y + dx * s + dy * c};
}

// FNV-1a over the bytes of everything that decides a frame's pixels.
struct Fnv {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* data, size_t n) {
        const auto* p = static_cast<const uint8_t*>(data);
        for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    }
    // Hashes the object's raw bytes, so it is for plain values without padding; structs are fed in
    // member by member.
    template <typename T>
    void Value(const T& v) {
        Bytes(&v, sizeof v);
    }
    // The length goes in first, so that "ab" then "c" does not hash like "a" then "bc".
    void Text(std::string_view s) {
        Value(s.size());
        Bytes(s.data(), s.size());
    }
    void Color(const engine::Color& c) {
        Value(c.r), Value(c.g), Value(c.b), Value(c.a);
    }
};

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const ResourceStore& resources, LineSink report)
    : renderer_(renderer),
      sprites_(renderer, resources, report),
      texts_(renderer, resources, report),
      panels_(renderer, report) {}

// Only the fields that belong to the item's kind go in. A sprite is hashed by its name, so a
// change to its pixels alone leaves the fingerprint as it was. A new field that affects drawing
// must be added here, or a frame differing only in it would be skipped.
uint64_t SdlRenderer::Fingerprint(const DrawList& frame, Vec2 screen) {
    Fnv f;
    f.Value(screen.x), f.Value(screen.y);
    for (const DrawItem& item : frame.items()) {
        const DrawPlacement& p = item.placement;
        f.Value(item.kind);
        f.Value(p.rect.x), f.Value(p.rect.y), f.Value(p.rect.width), f.Value(p.rect.height);
        f.Value(p.pivot.x), f.Value(p.pivot.y), f.Value(p.rotation), f.Value(p.scale.x), f.Value(p.scale.y);
        f.Value(p.opacity);
        if (item.kind == DrawItem::Kind::Image) {
            f.Text(item.image.sprite);
            f.Color(item.image.color);
            f.Value(item.image.fillMethod), f.Value(item.image.fill);
        } else {
            f.Text(item.text.text);
            f.Text(item.text.font);
            f.Value(item.text.pixelSize);
            f.Color(item.text.color);
            f.Value(item.text.alignment), f.Value(item.text.wrap);
        }
    }
    return f.h | 1;  // never 0, which Invalidate uses
}

void SdlRenderer::Draw(const DrawList& frame, Vec2 screen) {
    const uint64_t fingerprint = Fingerprint(frame, screen);
    // A skipped frame is neither cleared nor presented, and the texture caches are not told that a
    // frame ended.
    if (fingerprint == lastFrame_) {
        ++skipped_;
        return;
    }
    lastFrame_ = fingerprint;
    ++drawn_;
    SDL_SetRenderDrawColor(renderer_, kBackground.r, kBackground.g, kBackground.b, kBackground.a);
    SDL_RenderClear(renderer_);
    // Set before any item is drawn, as OffScreen compares against it.
    screen_ = screen;
    const float unit = Layout(screen).scale();
    for (const DrawItem& item : frame.items()) {
        if (item.kind == DrawItem::Kind::Image)
            DrawImage(item, unit);
        else
            DrawText(item);
    }
    SDL_RenderPresent(renderer_);
    sprites_.EndFrame();
    texts_.EndFrame();
    panels_.EndFrame();
}

// Tests the upright box around the rectangle, after turning its corners if it is rotated. The box
// may be larger than the turned shape, so an item near a corner can be kept needlessly but a
// visible one is not dropped. Merely touching an edge counts as outside.
bool SdlRenderer::OffScreen(const SDL_FRect& dst, const DrawPlacement& placement) const {
    float left = dst.x, top = dst.y, right = dst.x + dst.w, bottom = dst.y + dst.h;
    if (placement.rotation != 0) {
        const SDL_FPoint corners[4] = {{left, top}, {right, top}, {left, bottom}, {right, bottom}};
        left = top = std::numeric_limits<float>::infinity();
        right = bottom = -std::numeric_limits<float>::infinity();
        for (const SDL_FPoint corner : corners) {
            const SDL_FPoint at = Turn(corner, placement.pivot, placement.rotation);
            left = std::min(left, at.x), right = std::max(right, at.x);
            top = std::min(top, at.y), bottom = std::max(bottom, at.y);
        }
    }
    return right <= 0 || bottom <= 0 || left >= screen_.x || top >= screen_.y;
}

void SdlRenderer::Copy(const SpriteTextures::Texture& texture, const SDL_FRect& src, const SDL_FRect& dst,
                       const DrawPlacement& placement) {
    if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0 || OffScreen(dst, placement)) return;
    // SDL takes the source in whole texels: a width of 19.2 becomes 19, and one of 0.2 becomes 1,
    // so a thin slice still has something to copy.
    const SDL_Rect texels{static_cast<int>(std::floor(src.x)), static_cast<int>(std::floor(src.y)),
                          std::max(1, static_cast<int>(std::lround(src.w))),
                          std::max(1, static_cast<int>(std::lround(src.h)))};
    int flip = SDL_FLIP_NONE;
    // A negative scale means mirrored; sizes are worked out from its absolute value elsewhere.
    if (placement.scale.x < 0) flip |= SDL_FLIP_HORIZONTAL;
    if (placement.scale.y < 0) flip |= SDL_FLIP_VERTICAL;
    if (placement.rotation == 0 && flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, texture.texture, &texels, &dst);
        return;
    }
    // SDL wants the centre relative to the destination's corner, while the pivot is a point on the
    // screen. Converting it here lets a part of an item, such as one panel piece, turn about the
    // whole item's pivot.
    const SDL_FPoint center{placement.pivot.x - dst.x, placement.pivot.y - dst.y};
    SDL_RenderCopyExF(renderer_, texture.texture, &texels, &dst, placement.rotation, &center,
                      static_cast<SDL_RendererFlip>(flip));
}

void SdlRenderer::DrawImage(const DrawItem& item, float unit) {
    const DrawPlacement& p = item.placement;
    const ImageQuad& q = item.image;
    // The colour's alpha and the item's opacity multiply: 0.5 and 0.5 give 0.25, which is 64 of
    // 255.
    const Tint tint{Byte(q.color.r), Byte(q.color.g), Byte(q.color.b),
                    Byte(std::clamp(q.color.a, 0.0f, 1.0f) * std::clamp(p.opacity, 0.0f, 1.0f))};
    const float fill = std::clamp(q.fill, 0.0f, 1.0f);
    if (tint.a == 0 || fill <= 0 || p.rect.width <= 0 || p.rect.height <= 0) return;
    const float sx = std::fabs(p.scale.x), sy = std::fabs(p.scale.y);
    if (sx < kTiny || sy < kTiny) return;

    const ImageTexture image = FindTexture(q.sprite, p, unit);
    if (!image.texture.texture) return;
    if (q.fillMethod == FillMethod::Radial && fill < 1) {
        DrawRadial(image.texture, p, fill, tint);
        return;
    }
    // The mods stay on the texture, which other items may share, so they are set anew for each
    // draw.
    SDL_SetTextureColorMod(image.texture.texture, tint.r, tint.g, tint.b);
    SDL_SetTextureAlphaMod(image.texture.texture, tint.a);
    if (image.border)
        DrawPanel(image, p, q, fill, tint);
    else
        DrawFilled(image.texture, p, q.fillMethod == FillMethod::Horizontal, fill, tint);
}

// Picks the texture and the size to ask for it at. An empty name gives the white texture, which
// makes the item a plain tinted rectangle.
SdlRenderer::ImageTexture SdlRenderer::FindTexture(std::string_view name, const DrawPlacement& p, float unit) {
    ImageTexture image{sprites_.White(), nullptr, 1};
    if (name.empty()) return image;
    SpriteTextures::Sprite& sprite = sprites_.Find(name);
    if (sprite.info && sprite.border && sprite.info->width > 0) {
        // A panel's edges keep their size on the canvas, so it is rasterised for the layout, not the rectangle.
        image.texture =
            sprites_.Get(name, sprite, {Pixels(sprite.info->width * unit), Pixels(sprite.info->height * unit)});
        // The placeholder does not have the sprite's edges, so it is left without a border and
        // gets stretched as a plain picture.
        if (image.texture.texture != sprites_.Placeholder().texture) {
            image.border = &*sprite.border;
            // Texels per unit of the sprite's own width, from the width really obtained: a sprite
            // 48 wide held as 96 texels gives 2.
            image.textureScale = static_cast<float>(image.texture.width) / static_cast<float>(sprite.info->width);
        }
    } else {
        const float sx = std::fabs(p.scale.x), sy = std::fabs(p.scale.y);
        // The rectangle already includes the scale, so dividing it out asks for the unscaled size:
        // 200 wide at scale 2 asks for 100. An item that only grows and shrinks thus keeps using
        // one size.
        image.texture = sprites_.Get(name, sprite, {Pixels(p.rect.width / sx), Pixels(p.rect.height / sy)});
    }
    return image;
}

void SdlRenderer::DrawPanel(const ImageTexture& image, const DrawPlacement& p, const ImageQuad& q, float fill,
                            Tint tint) {
    const SDL_FRect rect{p.rect.x, p.rect.y, p.rect.width, p.rect.height};
    // A panel is cut by clipping, so its edges stay whole where they show.
    const bool clip = fill < 1;
    if (clip) {
        // A horizontal fill shows the left part; otherwise the panel fills from the bottom up. At
        // y 100, height 40 and fill 0.25 the clip starts at 130 and is 10 high. The extra pixel
        // across makes up for the start being rounded down.
        const SDL_Rect visible = q.fillMethod == FillMethod::Horizontal
            ? SDL_Rect{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::floor(rect.y)),
                       static_cast<int>(std::lround(rect.w * fill)), static_cast<int>(std::ceil(rect.h)) + 1}
            : SDL_Rect{static_cast<int>(std::floor(rect.x)), static_cast<int>(std::lround(rect.y + rect.h * (1 - fill))),
                       static_cast<int>(std::ceil(rect.w)) + 1, static_cast<int>(std::lround(rect.h * fill))};
        if (visible.w <= 0 || visible.h <= 0) return;
        SDL_RenderSetClipRect(renderer_, &visible);
    }
    DrawSliced(image.texture, *image.border, image.textureScale, p, q, tint);
    // The clip belongs to the renderer and would cut the following items too.
    if (clip) SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlRenderer::DrawFilled(const SpriteTextures::Texture& texture, const DrawPlacement& p, bool horizontal,
                             float fill, Tint tint) {
    const SDL_FRect rect{p.rect.x, p.rect.y, p.rect.width, p.rect.height};
    const auto tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
    // Source and destination are cut by the same share, so the picture is revealed and not
    // squeezed. At fill 0.25 a texture 100 high gives its rows 75 to 100, drawn in the lowest
    // quarter of the rectangle.
    const SDL_FRect src = fill >= 1   ? SDL_FRect{0, 0, tw, th}
                          : horizontal ? SDL_FRect{0, 0, tw * fill, th}
                                       : SDL_FRect{0, th * (1 - fill), tw, th * fill};
    const SDL_FRect dst = fill >= 1   ? rect
                          : horizontal ? SDL_FRect{rect.x, rect.y, rect.w * fill, rect.h}
                                       : SDL_FRect{rect.x, rect.y + rect.h * (1 - fill), rect.w, rect.h * fill};
    if (texture.texture == sprites_.White().texture && p.rotation == 0) {
        // A plain rectangle is filled, not stretched from a texel, and an opaque one is not blended: the software
        // renderer fills far faster than it blends.
        SDL_SetRenderDrawBlendMode(renderer_, tint.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        // A fill does not go through the texture, so the tint is given as the draw colour.
        SDL_SetRenderDrawColor(renderer_, tint.r, tint.g, tint.b, tint.a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    // Likewise an opaque picture drawn upright at full strength (the backdrop) is copied, not blended; a turned one
    // is blended, as the corners its turn leaves must let the screen through.
    const bool copied = texture.opaque && tint.a == 255 && p.rotation == 0;
    // Set on every draw, because the texture keeps the mode its last use left, and a faded draw
    // after an opaque one has to blend again.
    SDL_SetTextureBlendMode(texture.texture, copied ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    Copy(texture, src, dst, p);
}

// Cuts the panel into three columns and three rows, with the border given as left, top, right,
// bottom. The corners keep their size while the middle pieces stretch. The composed panel is tried
// first, and the nine pieces are drawn singly if there is none.
void SdlRenderer::DrawSliced(const SpriteTextures::Texture& texture, const std::array<float, 4>& border,
                             float textureScale, const DrawPlacement& p, const ImageQuad& image, Tint tint) {
    const float unitX = std::fabs(p.scale.x), unitY = std::fabs(p.scale.y);
    const Rect& r = p.rect;
    // The edges on screen: as the sprite's border scaled with the texture, shrunk together if the panel is smaller.
    float dl = border[0] * textureScale * unitX, dr = border[2] * textureScale * unitX;
    float dt = border[1] * textureScale * unitY, db = border[3] * textureScale * unitY;
    if (dl + dr > r.width) {
        // Two edges of 20 in a panel 30 wide get k = 0.75, so each becomes 15 and the middle
        // column vanishes.
        const float k = r.width / (dl + dr);
        dl *= k, dr *= k;
    }
    if (dt + db > r.height) {
        const float k = r.height / (dt + db);
        dt *= k, db *= k;
    }
    const auto tw = static_cast<float>(texture.width), th = static_cast<float>(texture.height);
    const float sl = border[0] * textureScale, sr = border[2] * textureScale;
    const float st = border[1] * textureScale, sb = border[3] * textureScale;
    // Edges on whole pixels, so neighbouring pieces neither gap nor overlap.
    auto snap = [](float v) { return std::round(v); };
    const float xs[4] = {snap(r.x), snap(r.x + dl), snap(r.right() - dr), snap(r.right())};
    const float ys[4] = {snap(r.y), snap(r.y + dt), snap(r.bottom() - db), snap(r.bottom())};
    // The cuts in the texture use the full border even when the edges on screen were shrunk, so a
    // shrunk edge is squeezed and not cropped.
    const float us[4] = {0, sl, tw - sr, tw};
    const float vs[4] = {0, st, th - sb, th};
    PanelCut cut;
    for (int i = 0; i < 4; ++i) cut.u[static_cast<size_t>(i)] = us[i], cut.v[static_cast<size_t>(i)] = vs[i];
    for (int i = 0; i < 3; ++i) {
        // Taken between snapped edges, so the columns add up to the panel's snapped width: from
        // 10.4 to 50.6 is 10 to 51, or 41 pixels.
        cut.columns[static_cast<size_t>(i)] = static_cast<int>(xs[i + 1] - xs[i]);
        cut.rows[static_cast<size_t>(i)] = static_cast<int>(ys[i + 1] - ys[i]);
    }
    if (const SpriteTextures::Texture panel = panels_.Get(image.sprite, texture, cut); panel.texture) {
        // The composed panel is a texture of its own, so the tint DrawImage put on the source has
        // to be set here as well.
        SDL_SetTextureColorMod(panel.texture, tint.r, tint.g, tint.b);
        SDL_SetTextureAlphaMod(panel.texture, tint.a);
        const auto w = static_cast<float>(panel.width), h = static_cast<float>(panel.height);
        Copy(panel, SDL_FRect{0, 0, w, h}, SDL_FRect{xs[0], ys[0], w, h}, p);
        return;
    }
    // These copies use the tint already set on the source texture. Pieces without width or height,
    // as in a shrunk panel, are dropped by Copy.
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i)
            Copy(texture, SDL_FRect{us[i], vs[j], us[i + 1] - us[i], vs[j + 1] - vs[j]},
                 SDL_FRect{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, p);
}

// Draws the filled part of a clock-like sweep as triangles from the centre to points on the
// rectangle's outline. DrawImage has already ruled out an empty rectangle, by whose sides this
// divides.
void SdlRenderer::DrawRadial(const SpriteTextures::Texture& texture, const DrawPlacement& p, float fill, Tint tint) {
    const Rect& r = p.rect;
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    const float hw = r.width / 2, hh = r.height / 2;
    // Where a ray from the centre at `angle` (clockwise from the top) leaves the rectangle.
    auto edge = [&](float angle) {
        const float dx = std::sin(angle), dy = -std::cos(angle);
        // Stretches the direction until it meets the nearer side: with hw 50, hh 20 and angle 0 it
        // is 20, the middle of the top edge.
        const float k = 1 / std::max(std::fabs(dx) / hw, std::fabs(dy) / hh);
        return SDL_FPoint{cx + dx * k, cy + dy * k};
    };
    const float sweep = fill * 2 * std::numbers::pi_v<float>;
    // The angle from the top to the upper right corner. In a square it is 45 degrees, and the
    // others follow at 135, 225 and 315.
    const float corner = std::atan2(hw, hh);
    const float corners[4] = {corner, std::numbers::pi_v<float> - corner, std::numbers::pi_v<float> + corner,
                              2 * std::numbers::pi_v<float> - corner};
    // Room for the start, four corners and the end. Half of a square sweeps 180 degrees and gives
    // 0, 45, 135 and 180: four points, so three triangles.
    SDL_FPoint outline[6];
    int n = 0;
    outline[n++] = edge(0);
    for (float c : corners)
        if (c < sweep) outline[n++] = edge(c);
    outline[n++] = edge(sweep);
    const SDL_Color color{tint.r, tint.g, tint.b, tint.a};
    auto vertex = [&](SDL_FPoint at) {
        // Taken from the point before it is turned, so the picture turns along with the shape.
        const SDL_FPoint uv{(at.x - r.x) / r.width, (at.y - r.y) / r.height};
        return SDL_Vertex{Turn(at, p.pivot, p.rotation), color, uv};
    };
    vertices_.clear();
    for (int i = 0; i + 1 < n; ++i) {
        vertices_.push_back(vertex(SDL_FPoint{cx, cy}));
        vertices_.push_back(vertex(outline[i]));
        vertices_.push_back(vertex(outline[i + 1]));
    }
    // The tint travels in the vertices' colours, so the texture's own mods are put back to
    // neutral.
    SDL_SetTextureColorMod(texture.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture.texture, 255);
    // Without an index list each three vertices in turn make one triangle.
    SDL_RenderGeometry(renderer_, texture.texture, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

void SdlRenderer::DrawText(const DrawItem& item) {
    const DrawPlacement& p = item.placement;
    const TextRun& run = item.text;
    const uint8_t alpha = Byte(std::clamp(run.color.a, 0.0f, 1.0f) * std::clamp(p.opacity, 0.0f, 1.0f));
    const float sx = std::fabs(p.scale.x), sy = std::fabs(p.scale.y);
    if (alpha == 0 || run.text.empty() || sx < kTiny || sy < kTiny || !std::isfinite(run.pixelSize)) return;
    // The glyphs are made at the unscaled size and stretched by the destination: 48 pixels at
    // scale 2 uses a block of size 24. Text that is only being scaled therefore keeps one block.
    const long pixels = std::lround(run.pixelSize / sy);
    if (pixels < 1) return;
    const float localW = p.rect.width / sx, localH = p.rect.height / sy;
    // The alignment counts along rows of three from the top left: 5 is column 2, row 1, so right
    // and middle.
    const int column = static_cast<int>(run.alignment) % 3, row = static_cast<int>(run.alignment) / 3;
    const LineAlign align = column == 0 ? LineAlign::Left : column == 1 ? LineAlign::Center : LineAlign::Right;
    // Zero stands for no wrapping, so a wrapped column is kept at least 1 wide.
    const int wrap = run.wrap ? std::max(1, static_cast<int>(std::lround(localW))) : 0;
    const TextPainter::Block block =
        texts_.Get(run.text, run.font, static_cast<int>(std::min<long>(pixels, FontShelf::kMaxPixels)), wrap, align);
    if (!block.texture) return;
    const auto bw = static_cast<float>(block.width), bh = static_cast<float>(block.height);
    // The lines, without the block's margins, are what is aligned in the rectangle.
    const auto margin = static_cast<float>(block.margin);
    const float lines = bw - 2 * margin;
    // In a width of 200, a block 110 wide with margin 5 has lines of 100; centred, the block
    // starts at 45 and the lines at 50. Lines wider than the rectangle give a negative start and
    // spill over both sides evenly.
    const float ox = (column == 0 ? 0 : column == 1 ? (localW - lines) / 2 : localW - lines) - margin;
    const float oy = row == 0 ? 0 : row == 1 ? (localH - bh) / 2 : localH - bh;
    SDL_FRect dst{p.rect.x + ox * sx, p.rect.y + oy * sy, bw * sx, bh * sy};
    if (sx == 1 && sy == 1) dst.x = std::round(dst.x), dst.y = std::round(dst.y);  // crisp glyphs at rest
    SDL_SetTextureColorMod(block.texture, Byte(run.color.r), Byte(run.color.g), Byte(run.color.b));
    SDL_SetTextureAlphaMod(block.texture, alpha);
    Copy(SpriteTextures::Texture{block.texture, block.width, block.height}, SDL_FRect{0, 0, bw, bh}, dst, p);
}

}  // namespace engine::sdl
