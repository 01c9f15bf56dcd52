#pragma once
// The open fonts, by resource name and pixel size, each with the fonts that stand in for it: a character the font
// lacks (Noto Kufi Arabic has no ':') is drawn by the first fallback that has it. Fonts are opened through SDL2_ttf,
// which shapes with HarfBuzz. A font that cannot be found or opened is reported once and the fallbacks draw alone;
// with none of them (or without SDL2_ttf), nothing is drawn.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/backend/ResourceStore.h"
#include "engine/log/LineSink.h"
#include "engine/backend/sdl/SdlHandles.h"
#include "engine/backend/sdl/SdlLibrary.h"

namespace engine::sdl {

class FontShelf {
public:
    // The fonts tried after the one asked for, in order: a second Arabic face, so Arabic text still reads when the
    // first is broken or missing, then one for Latin letters and signs the Arabic faces lack.
    static constexpr std::string_view kFallbacks[] = {"NotoSansArabic", "NotoNaskhArabic", "NotoSans"};
    // Sizes are held to this many pixels, so a wild size cannot ask for giant glyphs.
    static constexpr int kMaxPixels = 512;
    // Fonts kept open; past this the shelf closes them all and opens again as asked.
    static constexpr size_t kMaxOpen = 48;

    FontShelf(const ResourceStore& resources, LineSink report);

    // The font and its fallbacks at `pixels` (at least 1), the asked-for one first when it opens; empty when none
    // opens. Valid until the next call.
    const std::vector<TTF_Font*>& Chain(std::string_view name, int pixels);

private:
    TTF_Font* Open(std::string_view name, int pixels);

    // A name (of a file, or of a font) at a size; found by a view of the name, so lookups allocate nothing.
    struct Key {
        std::string name;
        int pixels = 0;
    };
    struct Less {
        using is_transparent = void;
        static std::tuple<std::string_view, int> Tie(const Key& k) { return {k.name, k.pixels}; }
        static std::tuple<std::string_view, int> Tie(const std::tuple<std::string_view, int>& k) { return k; }
        template <typename A, typename B>
        bool operator()(const A& a, const B& b) const {
            return Tie(a) < Tie(b);
        }
    };

    TtfLibrary ttf_;  // open for as long as its fonts are
    const ResourceStore& resources_;
    LineSink report_;
    std::map<Key, FontPtr, Less> open_;                      // by file
    std::map<Key, std::vector<TTF_Font*>, Less> chains_;     // by font name
    std::set<std::string, std::less<>> reported_;
};

}  // namespace engine::sdl
