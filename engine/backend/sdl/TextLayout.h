#pragma once
// Where the characters of a label go, before any glyph is drawn: the text broken into lines in logical order (at
// spaces, or inside a word too long for the width), and each line cut into the runs FriBidi puts in visual order.
// A run is drawn in one direction by the shaper (HarfBuzz through SDL2_ttf): right to left for odd embedding levels
// (Arabic), left to right for even ones (digits of either script, Latin words); the runs go left to right.
//
// Widths come from the caller (the fonts that will draw the runs), so the same layout serves measuring and drawing,
// and tests can lay out with a fixed advance per character.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::sdl {

struct TextRunSpan {
    size_t start = 0;   // in the line's logical text
    size_t length = 0;
    bool rtl = false;   // an odd embedding level
    friend bool operator==(const TextRunSpan&, const TextRunSpan&) = default;
};

struct TextLine {
    std::u32string logical;          // the line's characters in reading order, trailing spaces left out
    std::vector<TextRunSpan> runs;   // in visual order, left to right
    bool rtl = false;                // the paragraph reads right to left
    int width = 0;                   // pixels: the runs' widths added up
};

class TextLayout {
public:
    // The width of a run drawn in one direction, in pixels.
    using Measure = std::function<int(std::u32string_view run, bool rtl)>;

    // Lines of `logical` text. `wrapWidth` <= 0 breaks only at the ends of paragraphs; otherwise a line ends at the
    // last space that keeps it within the width, and a word longer than the width is cut between characters (never
    // between a letter and its marks). A paragraph takes its direction from its first strong letter, else keeps the
    // one before it (left to right at first), and every line of it is ordered with that direction.
    static std::vector<TextLine> Lay(std::u32string_view logical, int wrapWidth, const Measure& measure);

    // The runs of one line in visual order, for a paragraph of the given direction; one left-to-right run of the
    // whole line if FriBidi fails.
    static std::vector<TextRunSpan> VisualRuns(std::u32string_view line, bool rtl);
};

}  // namespace engine::sdl
