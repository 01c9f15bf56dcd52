#pragma once
// The little UTF-8 the conversions need: one character of a text, and a character as text.
#include <optional>
#include <string>
#include <string_view>

namespace engine::utf8 {

// The code point when `text` is exactly one well-formed UTF-8 character, otherwise nullopt.
std::optional<char32_t> SingleCodePoint(std::string_view text);
// Appends the UTF-8 form of a code point (U+FFFD for surrogates and values past U+10FFFF).
void Append(std::string& out, char32_t codePoint);
std::string Encode(char32_t codePoint);

}  // namespace engine::utf8
