#pragma once
// UTF-8 <-> UTF-16 conversion for texts the game handles letter by letter (an answer is one letter per UTF-16 code
// unit). Conversion goes through the C library's iconv, which refuses every ill-formed sequence: stray continuation
// bytes, overlong forms, encoded surrogates, values past U+10FFFF and truncated characters.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The UTF-16 form of `text`, or nullopt with one line in *error naming the first bad byte, e.g.
// "invalid UTF-8 at byte 3 (0xC0)" or "truncated UTF-8 character at byte 5".
std::optional<std::u16string> Utf8ToUtf16(std::string_view text, std::string* error);

// The UTF-8 form of `text`, or nullopt with one line in *error when it holds an unpaired surrogate, e.g.
// "unpaired UTF-16 surrogate at code unit 2 (U+D83D)".
std::optional<std::string> Utf16ToUtf8(std::u16string_view text, std::string* error);

// "U+0627": how messages name one code unit or code point.
std::string CodePointName(char32_t value);

}  // namespace engine
