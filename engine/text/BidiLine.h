#pragma once
// One line through FriBidi as the shaper lays it out: the bidirectional algorithm with Arabic joining, lam-alef
// ligatures and mirrored brackets, in visual order. Shared by the shaper and by its inverse (DisplayForm.h), so the
// two agree on every line by construction.
#include <optional>
#include <string>
#include <string_view>

namespace engine::bidi {

enum class Direction : bool { Ltr, Rtl };

// Whether `c` ends a line: '\n' and the other paragraph separators of the bidirectional algorithm ('\r', U+001C-U+001E,
// U+0085, U+2029). Each line is laid out on its own.
bool EndsLine(char32_t c);

// The visual form of one line of code points (no character that ends a line), without the fillers FriBidi leaves after ligatures.
// `direction` comes in as the direction the lines before resolved to (nullopt: none yet, take the line's own first
// strong letter, else left to right) and goes out as this line's; a line without strong letters keeps the one it came
// in with. Nullopt when FriBidi fails.
std::optional<std::u32string> ShapeLine(std::u32string_view logical, std::optional<Direction>& direction);

}  // namespace engine::bidi
