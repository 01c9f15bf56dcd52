/*
 * Turns a label's text into a white texture that can be tinted when drawn. A lookup in the shelf
 * comes first; on a miss the text is decoded to logical characters, laid out in lines and visual
 * runs, and each run is split by font, rendered and merged into one surface. Measuring and drawing
 * split runs with the same function and set the same direction, so the widths used to break and
 * align lines belong to the pieces later drawn. Both write the shared scratch string and change
 * state on the fonts, so each piece sets them again just before use.
 */
#include "engine/backend/sdl/TextPainter.h"

#include <fribidi.h>

#include <algorithm>
#include <optional>

#include "engine/text/DisplayForm.h"
#include "engine/text/Utf8.h"

namespace engine::sdl {

namespace {

// Direction and script stay set on the font, and one font can serve runs of both directions, so
// this comes before every sizing or rendering call.
void SetDirection(TTF_Font* font, bool rtl) {
    TTF_SetFontDirection(font, rtl ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
    TTF_SetFontScriptName(font, rtl ? "Arab" : "Zyyy");
}

// Glyphs come white on transparent; overlapping edges (a run's overhang into the next) add up as coverage does.
void Composite(SDL_Surface& block, const SDL_Surface& run, int x, int y) {
    for (int ry = 0; ry < run.h; ++ry) {
        const int by = y + ry;
        if (by < 0 || by >= block.h) continue;
        // Pixels are read as 32-bit words with alpha in the top byte, so both surfaces must be
        // ARGB8888. Rows are stepped by pitch, in bytes, since a row may be padded.
        const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(run.pixels) + ry * run.pitch);
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(block.pixels) + by * block.pitch);
        for (int rx = 0; rx < run.w; ++rx) {
            const int bx = x + rx;
            if (bx < 0 || bx >= block.w) continue;
            const uint32_t sa = src[rx] >> 24;
            if (sa == 0) continue;
            const uint32_t da = dst[bx] >> 24;
            // Coverage adds up without passing 255: 128 over 128 gives 128 + (128 * 127 + 127) /
            // 255 = 192, and 255 on either side gives 255.
            const uint32_t a = sa + (da * (255 - sa) + 127) / 255;
            dst[bx] = (a << 24) | 0x00FFFFFF;
        }
    }
}

bool Joins(char32_t c) {
    // Marks, spaces and joiners go with the font of the character before them, so a run is not cut inside a word.
    const FriBidiCharType type = fribidi_get_bidi_type(c);
    return type == FRIBIDI_TYPE_NSM || type == FRIBIDI_TYPE_BN || c == U' ';
}

}  // namespace

// The font shelf gets a copy of the sink before it is moved from: members are initialised in the
// order they are declared, and fonts_ stands before report_.
TextPainter::TextPainter(SDL_Renderer* renderer, const ResourceStore& resources, LineSink report)
    : renderer_(renderer), fonts_(resources, report), report_(std::move(report)) {}

std::u32string TextPainter::Logical(std::string_view text) {
    // Cut before anything else, so the conversion and decoding below work on bounded text.
    text = utf8::CutToCharacters(text, kMaxCharacters);
    std::string error;
    std::optional<std::string> logical;
    if (FormOf(text) == TextForm::Display) logical = DisplayToLogical(text, &error);
    // When the conversion from display form fails, the text is decoded as it was given.
    std::optional<std::u32string> chars = utf8::Decode(logical ? std::string_view(*logical) : text, &error);
    if (chars) return std::move(*chars);
    // Ill-formed UTF-8: what can be read is drawn, each broken part as U+FFFD.
    std::u32string out;
    for (size_t at = 0; at < text.size();) {
        const utf8::Sequence s = utf8::Read(text, at);
        out.push_back(s.valid ? s.codePoint : U'\uFFFD');
        at += s.length;
    }
    return out;
}

// Splits a run by the first font in the chain that has each character; a joining character stays
// with the current font if that font has it, even when an earlier font does too. With a Latin font
// before an Arabic one, "ab" and two Arabic letters give two segments, cut at index 2. The
// segments are views into `run`, whose text must outlive them, and the chain must not be empty.
std::vector<TextPainter::Segment> TextPainter::Segments(const std::vector<TTF_Font*>& chain,
                                                        std::u32string_view run) const {
    std::vector<Segment> out;
    size_t start = 0;
    TTF_Font* current = nullptr;
    for (size_t i = 0; i < run.size(); ++i) {
        // A character no font has falls to the first font.
        TTF_Font* font = chain.front();
        if (current && Joins(run[i]) && TTF_GlyphIsProvided32(current, run[i])) {
            font = current;
        } else {
            for (TTF_Font* candidate : chain)
                if (TTF_GlyphIsProvided32(candidate, run[i])) {
                    font = candidate;
                    break;
                }
        }
        if (current && font != current) {
            out.push_back(Segment{current, run.substr(start, i - start)});
            start = i;
        }
        current = font;
    }
    if (current) out.push_back(Segment{current, run.substr(start)});
    return out;
}

// Adds up the widths of the run's segments; one that cannot be sized counts as zero.
int TextPainter::Measure(const std::vector<TTF_Font*>& chain, std::u32string_view run, bool rtl) {
    int total = 0;
    for (const Segment& segment : Segments(chain, run)) {
        utf8_ = utf8::Encode(segment.text);
        SetDirection(segment.font, rtl);
        int w = 0, h = 0;
        if (TTF_SizeUTF8(segment.font, utf8_.c_str(), &w, &h) == 0) total += w;
    }
    return total;
}

std::vector<TextLine> TextPainter::Lay(std::string_view text, std::string_view font, int pixels, int wrap) {
    const std::vector<TTF_Font*> chain = fonts_.Chain(font, pixels);
    if (chain.empty()) return {};
    const std::u32string logical = Logical(text);
    return TextLayout::Lay(logical, wrap, [&](std::u32string_view run, bool rtl) { return Measure(chain, run, rtl); });
}

SurfacePtr TextPainter::Paint(std::string_view text, std::string_view font, int pixels, int wrap, LineAlign align) {
    const std::vector<TTF_Font*> chain = fonts_.Chain(font, pixels);
    if (chain.empty()) return nullptr;
    const std::u32string logical = Logical(text);
    const std::vector<TextLine> lines =
        TextLayout::Lay(logical, wrap, [&](std::u32string_view run, bool rtl) { return Measure(chain, run, rtl); });
    TTF_Font* primary = chain.front();
    const int skip = std::max(1, TTF_FontLineSkip(primary));
    const int height = std::max(1, TTF_FontHeight(primary));
    const int ascent = TTF_FontAscent(primary);
    const int margin = Margin(pixels);
    int lineWidth = 1;
    for (const TextLine& line : lines) lineWidth = std::max(lineWidth, line.width);
    // A line wider than the cap is clipped when composited: on the right when aligned left, on the
    // left when aligned right, on both sides when centred.
    lineWidth = std::min(lineWidth, kMaxSide);
    const int width = lineWidth + 2 * margin;
    const int count = std::max<int>(1, static_cast<int>(lines.size()));
    // The last line takes the font's full height, not the line skip: three lines with skip 20 and
    // height 24 make 2 * 20 + 24 = 64.
    const int blockHeight = std::min(kMaxSide, (count - 1) * skip + height);
    SurfacePtr block(SDL_CreateRGBSurfaceWithFormat(0, width, blockHeight, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!block) return nullptr;
    SDL_memset(block->pixels, 0, static_cast<size_t>(block->pitch) * block->h);
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lines.size(); ++i) {
        const TextLine& line = lines[i];
        const int top = static_cast<int>(i) * skip;
        if (top >= blockHeight) break;
        // With a margin of 5, a block line width of 200 and a line of 120, x starts at 5, 45 or 85
        // for left, centre or right.
        int x = margin + (align == LineAlign::Left    ? 0
                          : align == LineAlign::Right ? lineWidth - line.width
                                                      : (lineWidth - line.width) / 2);
        for (const TextRunSpan& run : line.runs) {
            std::vector<Segment> segments =
                Segments(chain, std::u32string_view(line.logical).substr(run.start, run.length));
            // A right-to-left run's segments read from the right.
            if (run.rtl) std::reverse(segments.begin(), segments.end());
            for (const Segment& segment : segments) {
                utf8_ = utf8::Encode(segment.text);
                SetDirection(segment.font, run.rtl);
                SurfacePtr glyphs(TTF_RenderUTF8_Blended(segment.font, utf8_.c_str(), white));
                if (!glyphs) continue;  // only spaces, or nothing the font can draw
                SurfacePtr argb(glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                                    ? nullptr
                                    : SDL_ConvertSurfaceFormat(glyphs.get(), SDL_PIXELFORMAT_ARGB8888, 0));
                const SDL_Surface& pixelsOf = argb ? *argb : *glyphs;
                // Puts all fonts on the primary font's baseline: with ascents of 30 and 26, the
                // second font's glyphs start 4 pixels lower.
                Composite(*block, pixelsOf, x, top + ascent - TTF_FontAscent(segment.font));
                x += glyphs->w;
            }
        }
    }
    return block;
}

// The returned texture belongs to the shelf, which may let it go at the end of a later frame in
// which it was not asked for, so fetch the block again each frame.
TextPainter::Block TextPainter::Get(std::string_view text, std::string_view font, int pixels, int wrap,
                                    LineAlign align) {
    const TextKeyView key{text, font, pixels, wrap, align};
    if (const auto* entry = shelf_.Find(key))
        return Block{entry->texture.get(), entry->width, entry->height, Margin(pixels)};
    SurfacePtr pixelsOf = text.empty() ? nullptr : Paint(text, font, pixels, wrap, align);
    TexturePtr texture(pixelsOf ? SDL_CreateTextureFromSurface(renderer_, pixelsOf.get()) : nullptr);
    Block block;
    if (texture) {
        SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
        block = Block{texture.get(), pixelsOf->w, pixelsOf->h, Margin(pixels)};
    } else if (pixelsOf) {
        Say(report_, "text: cannot make a texture (" + SdlError() + ")");
    }
    // Empty text and failures are stored too, with a null texture and zero size, so the next call
    // finds them instead of painting again. The block was filled earlier because the move empties
    // `texture`.
    shelf_.Put(TextKey{std::string(text), std::string(font), pixels, wrap, align}, std::move(texture), block.width,
               block.height);
    return block;
}

}  // namespace engine::sdl
