#pragma once
// The two forms a text of the game can be in (the contract of engine/ui/Text.h), and the way from display form back
// to logical text.
//
// Logical text is what people type: letters in reading order, base Arabic letters (U+0621-U+064A and the rest of the
// Arabic block). Display form is what ShapeArabic makes of it for a renderer that draws glyphs left to right as they
// come: each letter replaced by its joined presentation form (lam-alef as one ligature), every line in visual order,
// brackets in right-to-left runs mirrored. The game keeps some texts in display form (the round's win and lose
// messages), while a renderer that shapes and reorders text itself (HarfBuzz and FriBidi) needs logical text, so
// display form is turned back first:
//
//   each line is reversed into reading order, except the runs that read left to right inside it (digits of either
//   script with their separators, as in "3.5" and "1,250", and Latin words), which keep their order; presentation
//   forms become their base letters, a lam-alef ligature the lam and the alef it was made of; combining marks come
//   back after the letter they belong to; mirrored brackets are mirrored back.
//
// Which runs read left to right is what FriBidi says of a candidate reading, and each reading is checked by shaping it
// again: the first that shapes to exactly the display form given comes back. For a text the shaper made, that is the
// text it was made from (diacritics and digits as the shaper's options left them), with two exceptions that draw the
// same either way: when two texts shape to one display form (a Latin word beside a number, "abc 3.5" and "3.5 abc"
// inside Arabic), the reading found first comes back; and a line with a Latin letter at its left end and an Arabic
// one at its right end is read right to left. A line crowded with signs around its digits and Latin letters ("=?1==3")
// may find no reading that shapes back; the nearest guess comes back then. Invisible control and format characters
// (NUL, joiners, bidirectional controls) may not come back in their place, and a text without any letter the shaper
// joins is taken as logical: its display form cannot be told from logical text.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class TextForm : uint8_t {
    Logical,  // holds a base Arabic letter, or no Arabic letter at all (both forms are the same text then)
    Display,  // holds Arabic presentation forms and no base Arabic letter
};

TextForm FormOf(std::string_view text);

// The logical text a display form was shaped from; a logical text comes back unchanged. Nullopt with one line in
// *error when the text is not well-formed UTF-8.
std::optional<std::string> DisplayToLogical(std::string_view text, std::string* error = nullptr);

}  // namespace engine
