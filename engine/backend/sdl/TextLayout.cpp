/*
 * Lays text out as lines ready to be drawn, wrapped to a width and split into runs of one
 * direction. Lay cuts the text at line separators and settles each paragraph's direction,
 * BreakParagraph fills lines greedily, and AddLine stores each line with its runs and width.
 * Widths come from the caller's measure function, applied run by run in visual order, so fitting
 * and the final width rest on the same split. Text stays in logical order throughout; only the
 * list of runs is visual.
 */
#include "engine/backend/sdl/TextLayout.h"

#include <fribidi.h>

#include <algorithm>
#include <climits>
#include <numeric>
#include <optional>

#include "engine/text/BidiLine.h"

namespace engine::sdl {

namespace {

// These are the places where a line may break. A no-break space is not among them, so it holds its
// words together.
bool IsSpace(char32_t c) { return c == U' ' || c == U'\t' || c == 0x3000 || c == 0x200B; }
// Non-spacing marks belong to the character before them, and a cut must not part the two.
bool IsMark(char32_t c) { return fribidi_get_bidi_type(c) == FRIBIDI_TYPE_NSM; }

std::u32string_view TrimEnd(std::u32string_view text) {
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

// The paragraph's own direction from its first strong letter; nullopt when it has none.
std::optional<bool> StrongDirection(std::u32string_view paragraph) {
    // FriBidi counts in int, so a longer paragraph is treated as having no direction of its own.
    if (paragraph.empty() || paragraph.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    std::vector<FriBidiCharType> types(paragraph.size());
    fribidi_get_bidi_types(reinterpret_cast<const FriBidiChar*>(paragraph.data()),
                           static_cast<FriBidiStrIndex>(paragraph.size()), types.data());
    const FriBidiParType direction = fribidi_get_par_direction(types.data(), static_cast<FriBidiStrIndex>(types.size()));
    if (direction == FRIBIDI_PAR_RTL) return true;
    if (direction == FRIBIDI_PAR_LTR) return false;
    return std::nullopt;
}

int LineWidth(std::u32string_view line, bool rtl, const TextLayout::Measure& measure) {
    int width = 0;
    for (const TextRunSpan& run : TextLayout::VisualRuns(line, rtl))
        width += measure(line.substr(run.start, run.length), run.rtl);
    return width;
}

// Spaces at the end are dropped before the runs are found, so they count in neither text nor
// width. Run offsets refer to the line's own `logical`, not to the paragraph.
void AddLine(std::vector<TextLine>& lines, std::u32string_view text, bool rtl, const TextLayout::Measure& measure) {
    TextLine line;
    line.logical = std::u32string(TrimEnd(text));
    line.rtl = rtl;
    line.runs = TextLayout::VisualRuns(line.logical, rtl);
    for (const TextRunSpan& run : line.runs)
        line.width += measure(std::u32string_view(line.logical).substr(run.start, run.length), run.rtl);
    lines.push_back(std::move(line));
}

// Breaks one paragraph (no line separators inside) into lines of at most `wrapWidth`.
void BreakParagraph(std::u32string_view paragraph, bool rtl, int wrapWidth, const TextLayout::Measure& measure,
                    std::vector<TextLine>& lines) {
    // A width of 0 or less means no wrapping.
    if (wrapWidth <= 0) {
        AddLine(lines, paragraph, rtl, measure);
        return;
    }
    // Trailing spaces are left out of the test, so a word is not pushed down by the space after
    // it.
    auto fits = [&](std::u32string_view candidate) {
        return LineWidth(TrimEnd(candidate), rtl, measure) <= wrapWidth;
    };
    // The text from `lineStart` to `at` is already known to fit; `at` is where the next word
    // begins.
    size_t lineStart = 0;
    size_t at = 0;
    while (at < paragraph.size()) {
        // The next word with the spaces after it.
        size_t end = at;
        while (end < paragraph.size() && !IsSpace(paragraph[end])) ++end;
        while (end < paragraph.size() && IsSpace(paragraph[end])) ++end;
        // The whole line is measured again with each word, since added text can change how it
        // splits into runs.
        if (fits(paragraph.substr(lineStart, end - lineStart))) {
            at = end;
            continue;
        }
        // With 10 pixels a character and a width of 50, "abc defg" fails at 80, so "abc" is
        // stored. The word is then tried again at the start of a line, where it takes 40 and fits.
        if (at > lineStart) {  // the line so far ends before this word
            AddLine(lines, paragraph.substr(lineStart, at - lineStart), rtl, measure);
            lineStart = at;
            continue;
        }
        // A word wider than the line on its own: as many characters as fit, at least one with its marks.
        size_t cut = at + 1;
        while (cut < end && IsMark(paragraph[cut])) ++cut;
        // At the same widths "abcdefgh" is cut after "abcde", because six characters need 60. The
        // first character is taken without a test, which keeps the loop advancing even when
        // nothing fits.
        for (size_t next = cut; next < end;) {
            size_t after = next + 1;
            while (after < end && IsMark(paragraph[after])) ++after;
            if (!fits(paragraph.substr(lineStart, after - lineStart))) break;
            cut = next = after;
        }
        AddLine(lines, paragraph.substr(lineStart, cut - lineStart), rtl, measure);
        // What is left of the word starts the next line as a word of its own, so following words
        // can still join it.
        lineStart = at = cut;
    }
    // An empty paragraph still gives a line, which keeps blank lines. Nothing is added when the
    // last cut used up the text.
    if (lineStart < paragraph.size() || lineStart == 0) AddLine(lines, paragraph.substr(lineStart), rtl, measure);
}

}  // namespace

std::vector<TextRunSpan> TextLayout::VisualRuns(std::u32string_view line, bool rtl) {
    if (line.empty()) return {};
    const auto length = static_cast<FriBidiStrIndex>(std::min<size_t>(line.size(), INT_MAX));
    const auto* chars = reinterpret_cast<const FriBidiChar*>(line.data());
    std::vector<FriBidiCharType> types(static_cast<size_t>(length));
    std::vector<FriBidiBracketType> brackets(static_cast<size_t>(length));
    std::vector<FriBidiLevel> levels(static_cast<size_t>(length));
    std::vector<FriBidiStrIndex> map(static_cast<size_t>(length));
    // fribidi_reorder_line permutes the map it is given, so starting from the identity makes it
    // lead from visual to logical positions.
    std::iota(map.begin(), map.end(), 0);
    fribidi_get_bidi_types(chars, length, types.data());
    fribidi_get_bracket_types(chars, length, types.data(), brackets.data());
    // The base direction is the paragraph's, not guessed from the line, so a wrapped line that
    // begins with a foreign word keeps its side.
    FriBidiParType base = rtl ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    // Flags 0: marks stay after their letters and runs stay whole for the shaper, which does both itself.
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &base, levels.data()) == 0 ||
        fribidi_reorder_line(0, types.data(), length, 0, base, levels.data(), nullptr, map.data()) == 0)
        return {TextRunSpan{0, line.size(), false}};
    // Visual positions with one level hold one stretch of logical text (backwards when the level is odd).
    std::vector<TextRunSpan> runs;
    // For "ab " and three Hebrew letters on a left-to-right line the map is 0 1 2 5 4 3 with
    // levels 0 0 0 1 1 1. That gives a run of 3 from 0 and a right-to-left run of 3 from 3.
    for (FriBidiStrIndex v = 0; v < length;) {
        const FriBidiLevel level = levels[static_cast<size_t>(map[static_cast<size_t>(v)])];
        FriBidiStrIndex first = map[static_cast<size_t>(v)], last = first;
        FriBidiStrIndex w = v + 1;
        for (; w < length && levels[static_cast<size_t>(map[static_cast<size_t>(w)])] == level; ++w) {
            const FriBidiStrIndex logical = map[static_cast<size_t>(w)];
            // A stretch may grow by one position at either end: upwards for even levels, downwards
            // for odd ones.
            if (logical != last + 1 && logical != first - 1) break;  // not the same stretch
            first = std::min(first, logical);
            last = std::max(last, logical);
        }
        runs.push_back(TextRunSpan{static_cast<size_t>(first), static_cast<size_t>(last - first + 1), (level & 1) != 0});
        v = w;
    }
    return runs;
}

std::vector<TextLine> TextLayout::Lay(std::u32string_view logical, int wrapWidth, const Measure& measure) {
    std::vector<TextLine> lines;
    bool rtl = false;
    size_t start = 0;
    // The end of the text counts as a last separator, so an empty text gives one empty line and a
    // text ending in a separator gives an empty line after it.
    for (size_t i = 0; i <= logical.size(); ++i) {
        if (i < logical.size() && !bidi::EndsLine(logical[i])) continue;
        // "\r\n" ends one line, not two.
        if (i < logical.size() && logical[i] == U'\n' && i > 0 && logical[i - 1] == U'\r' && start == i) {
            start = i + 1;
            continue;
        }
        const std::u32string_view paragraph = logical.substr(start, i - start);
        // A paragraph without strong letters, such as one of digits, keeps the direction of the
        // one before; the first falls back to left-to-right.
        if (const std::optional<bool> own = StrongDirection(paragraph)) rtl = *own;
        BreakParagraph(paragraph, rtl, wrapWidth, measure, lines);
        start = i + 1;
    }
    return lines;
}

}  // namespace engine::sdl
