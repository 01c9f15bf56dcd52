#pragma once
// UTF-8, the encoding of every text the game keeps: reading it with validation, writing it, counting its characters,
// cutting it only between characters, and the UTF-16 form a round works in (one letter per code unit).
//
// Well-formed is what Unicode says it is: no stray continuation bytes, no overlong forms, no encoded surrogates,
// nothing past U+10FFFF and no character cut short by the end of the text. Where ill-formed text is still read (to
// count or cut it), each ill-formed part counts as one character, as one U+FFFD would stand for it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
namespace utf8 {

// The sequence that starts at text[at]: its code point and length when well formed. Otherwise `valid` is false and
// `length` is how far the ill-formed part reaches: its longest well-formed beginning, at least one byte, so the byte
// that breaks a sequence starts the next one. `truncated` tells that the text ended inside a sequence.
struct Sequence {
    char32_t codePoint = 0;
    uint8_t length = 1;
    bool valid = false;
    bool truncated = false;
};

constexpr Sequence Read(std::string_view text, size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    if (lead < 0x80) return {lead, 1, true, false};
    size_t continuations = 0;
    unsigned char low = 0x80;  // the range of the first continuation byte; the others are 0x80..0xBF
    unsigned char high = 0xBF;
    char32_t value = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        continuations = 1;
        value = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        continuations = 2;
        value = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        continuations = 3;
        value = lead & 0x07;
        if (lead == 0xF0) low = 0x90;   // no overlong forms
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return {};  // a continuation byte, an overlong lead (C0, C1) or a byte UTF-8 never uses
    }
    for (size_t i = 1; i <= continuations; ++i) {
        if (at + i >= text.size()) return {0, static_cast<uint8_t>(i), false, true};
        const auto byte = static_cast<unsigned char>(text[at + i]);
        if (byte < low || byte > high) return {0, static_cast<uint8_t>(i), false, false};
        value = (value << 6) | (byte & 0x3F);
        low = 0x80;
        high = 0xBF;
    }
    return {value, static_cast<uint8_t>(continuations + 1), true, false};
}

// True when the whole text is well formed; otherwise false with one line in *error naming the first bad byte:
// "invalid UTF-8 at byte 3 (0xC0)" or "truncated UTF-8 character at byte 5".
bool Validate(std::string_view text, std::string* error);

// The code points of a well-formed text, or nullopt with Validate's line in *error.
std::optional<std::u32string> Decode(std::string_view text, std::string* error);

// The code point when `text` is exactly one well-formed character, otherwise nullopt.
std::optional<char32_t> SingleCodePoint(std::string_view text);

// Appends the UTF-8 form of a code point (U+FFFD for surrogates and values past U+10FFFF).
void Append(std::string& out, char32_t codePoint);
std::string Encode(char32_t codePoint);
std::string Encode(std::u32string_view codePoints);

// The number of characters.
size_t Count(std::string_view text);

// The longest beginning of `text` of at most `maxBytes` bytes that ends between two characters.
std::string_view CutToBytes(std::string_view text, size_t maxBytes);
// The first `maxCharacters` characters (all of them when there are fewer).
std::string_view CutToCharacters(std::string_view text, size_t maxCharacters);

}  // namespace utf8

// The UTF-16 form of `text`, or nullopt with utf8::Validate's line in *error.
std::optional<std::u16string> Utf8ToUtf16(std::string_view text, std::string* error);

// The UTF-8 form of `text`, or nullopt with one line in *error when it holds an unpaired surrogate, e.g.
// "unpaired UTF-16 surrogate at code unit 2 (U+D83D)".
std::optional<std::string> Utf16ToUtf8(std::u16string_view text, std::string* error);

// "U+0627": how messages name one code unit or code point.
std::string CodePointName(char32_t value);

}  // namespace engine
