#pragma once
// Draws labels into textures, the text contract's way (engine/ui/Text.h): display form back to logical text, lines
// broken in logical order, each line in visual order (TextLayout), each run shaped by HarfBuzz through SDL2_ttf in its
// own direction (right to left with the Arabic script for odd levels, left to right with the common script for even
// ones), the runs placed left to right, and the lines aligned inside the block as the label says.
//
// A block is drawn in white and tinted when drawn, so it is kept by (text, font, size, wrap width, alignment) and a
// colour or opacity change costs nothing.
#include <string>
#include <string_view>
#include <tuple>

#include "engine/backend/sdl/FontShelf.h"
#include "engine/backend/sdl/TextLayout.h"
#include "engine/backend/sdl/TextureShelf.h"
#include "engine/ui/Text.h"

namespace engine::sdl {

// Where a line sits across its block.
enum class LineAlign : uint8_t { Left, Center, Right };

struct TextKey {
    std::string text, font;
    int pixels = 0, wrap = 0;
    LineAlign align = LineAlign::Center;
};
struct TextKeyView {
    std::string_view text, font;
    int pixels = 0, wrap = 0;
    LineAlign align = LineAlign::Center;
};
inline auto Tie(const TextKey& k) {
    return std::tuple<std::string_view, std::string_view, int, int, LineAlign>(k.text, k.font, k.pixels, k.wrap, k.align);
}
inline auto Tie(const TextKeyView& k) {
    return std::tuple<std::string_view, std::string_view, int, int, LineAlign>(k.text, k.font, k.pixels, k.wrap, k.align);
}

class TextPainter {
public:
    static constexpr size_t kBudgetBytes = 48u << 20;
    // Longer labels are cut here: no screen shows more, and a runaway text cannot stall a frame.
    static constexpr size_t kMaxCharacters = 4000;
    static constexpr int kMaxSide = 4096;

    struct Block {
        SDL_Texture* texture = nullptr;  // null: nothing to draw
        int width = 0, height = 0;
        int margin = 0;  // room left and right of the lines for glyphs that reach past their advance
    };
    // The margin of a block drawn at `pixels`.
    static int Margin(int pixels) { return pixels / 8 + 1; }

    TextPainter(SDL_Renderer* renderer, const ResourceStore& resources, LineSink report);

    // The block of a label's text (as stored on it) in `font` at `pixels`, its lines broken at `wrap` pixels (0: only
    // at line ends).
    Block Get(std::string_view text, std::string_view font, int pixels, int wrap, LineAlign align);

    // The lines as they are drawn, for tests and tools: the text's logical form laid out with the font's widths.
    std::vector<TextLine> Lay(std::string_view text, std::string_view font, int pixels, int wrap);
    // Draws a block to a surface (white on transparent); null when no font can draw it.
    SurfacePtr Paint(std::string_view text, std::string_view font, int pixels, int wrap, LineAlign align);

    void EndFrame() { shelf_.EndFrame(); }
    const TextureShelf<TextKey>& shelf() const { return shelf_; }

private:
    struct Segment {
        TTF_Font* font;
        std::u32string_view text;
    };
    std::u32string Logical(std::string_view text);
    // A run cut where the font that has its characters changes, in logical order.
    std::vector<Segment> Segments(const std::vector<TTF_Font*>& chain, std::u32string_view run) const;
    int Measure(const std::vector<TTF_Font*>& chain, std::u32string_view run, bool rtl);

    SDL_Renderer* renderer_;
    FontShelf fonts_;
    LineSink report_;
    TextureShelf<TextKey> shelf_{kBudgetBytes};
    std::string utf8_;  // scratch
};

}  // namespace engine::sdl
