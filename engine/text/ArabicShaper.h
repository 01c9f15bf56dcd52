#pragma once
// Turns Arabic text in logical (typing) order into the form a left-to-right glyph renderer can draw as is: every
// letter replaced by its joined presentation form (initial, medial, final or isolated; lam-alef as one ligature) and
// the characters put in visual order by the Unicode bidirectional algorithm (FriBidi). Numbers keep their reading
// order inside right-to-left text ("عمري 25" draws "25" left to right), and left-to-right words stay readable.
//
// Each line (split at '\n' and the other paragraph separators, kept as they are) is reordered on its own, so lines keep
// their order from top to bottom. Wrapping a long
// line into several is the renderer's business and is not done here.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct ArabicShapeOptions {
    // Harakat and the other combining marks of Arabic (U+0610..U+061A, U+064B..U+065F, U+0670, U+06D6..U+06ED)
    // are dropped.
    bool hideDiacritics = false;
    // ASCII digits become Arabic-Indic ones (U+0660..U+0669).
    bool arabicIndicDigits = false;
};

// The shaped display form of `logical` (UTF-8). Nullopt with one line in *error when the text is not well-formed
// UTF-8; the caller decides what to show instead.
std::optional<std::string> ShapeArabic(std::string_view logical, const ArabicShapeOptions& options = {},
                                       std::string* error = nullptr);

}  // namespace engine
