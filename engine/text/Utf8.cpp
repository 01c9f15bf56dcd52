/*
 * Walks UTF-8 text sequence by sequence through Read and builds checking, decoding, counting,
 * cutting and UTF-16 conversion on that walk. The strict functions share ForEach, which stops at
 * the first bad sequence, while Count and the two Cut functions step over bad bytes by the length
 * Read gives and report nothing. Those loops end only if that length is at least one. Append is
 * the one encoder, behind both Encode forms and Utf16ToUtf8.
 */
#include "engine/text/Utf8.h"

#include <cstdio>

namespace engine {
namespace utf8 {
namespace {

std::string Hex(unsigned value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, value);
    return buffer;
}

void SetError(std::string* error, std::string text) {
    if (error) *error = std::move(text);
}

// Calls `take` with each code point of a well-formed text; false with the line for the first bad byte otherwise.
template <class Take>
bool ForEach(std::string_view text, std::string* error, Take take) {
    // `take` has already run for the code points before a bad sequence, so callers drop their
    // partial output on false. `at` still stands at the start of that sequence, which is the
    // offset reported.
    for (size_t at = 0; at < text.size();) {
        const Sequence s = Read(text, at);
        if (!s.valid) {
            if (s.truncated) {
                SetError(error, "truncated UTF-8 character at byte " + std::to_string(at));
            } else {
                const auto byte = static_cast<unsigned char>(text[at]);
                SetError(error, "invalid UTF-8 at byte " + std::to_string(at) + " (0x" + Hex(byte, 2) + ")");
            }
            return false;
        }
        take(s.codePoint);
        at += s.length;
    }
    return true;
}

}  // namespace

bool Validate(std::string_view text, std::string* error) {
    return ForEach(text, error, [](char32_t) {});
}

std::optional<std::u32string> Decode(std::string_view text, std::string* error) {
    std::u32string out;
    // A code point takes at least one byte, so the byte count is enough room.
    out.reserve(text.size());
    if (!ForEach(text, error, [&](char32_t c) { out.push_back(c); })) return std::nullopt;
    return out;
}

std::optional<char32_t> SingleCodePoint(std::string_view text) {
    if (text.empty()) return std::nullopt;
    const Sequence s = Read(text, 0);
    // The length test refuses anything after the first character: "ab" has two bytes, its first
    // sequence one.
    if (!s.valid || s.length != text.size()) return std::nullopt;
    return s.codePoint;
}

void Append(std::string& out, char32_t cp) {
    // Surrogates and values past U+10FFFF have no UTF-8 form; U+FFFD is written instead, so
    // encoding cannot fail.
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        // U+0627 gives 0xC0 | 0x18 = 0xD8, then 0x80 | 0x27 = 0xA7.
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

std::string Encode(char32_t cp) {
    std::string out;
    Append(out, cp);
    return out;
}

std::string Encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size() * 2);
    for (char32_t c : codePoints) Append(out, c);
    return out;
}

size_t Count(std::string_view text) {
    size_t count = 0;
    for (size_t at = 0; at < text.size(); at += Read(text, at).length) ++count;
    return count;
}

std::string_view CutToBytes(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = 0;
    while (end < text.size()) {
        const size_t next = end + Read(text, end).length;
        // A sequence that would cross the limit is left out whole: two 2-byte letters cut to 3
        // bytes keep only the first.
        if (next > maxBytes) break;
        end = next;
    }
    return text.substr(0, end);
}

std::string_view CutToCharacters(std::string_view text, size_t maxCharacters) {
    size_t end = 0;
    // An invalid sequence uses up one character of the limit, just as Count counts it.
    for (size_t n = 0; n < maxCharacters && end < text.size(); ++n) end += Read(text, end).length;
    return text.substr(0, end);
}

}  // namespace utf8

std::optional<std::u16string> Utf8ToUtf16(std::string_view text, std::string* error) {
    std::u16string out;
    out.reserve(text.size());
    const bool ok = utf8::ForEach(text, error, [&](char32_t c) {
        if (c < 0x10000) {
            out.push_back(static_cast<char16_t>(c));
        } else {
            // U+1F600 leaves 0xF600: the upper bits 0x3D give 0xD83D, the lower ten 0x200 give
            // 0xDE00.
            c -= 0x10000;
            out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        }
    });
    if (!ok) return std::nullopt;
    return out;
}

std::optional<std::string> Utf16ToUtf8(std::u16string_view text, std::string* error) {
    std::string out;
    out.reserve(text.size() * 2);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        // A high surrogate counts as paired only with a low one right after it; at the end of the
        // text it falls to the error branch. The ++i below consumes the low half, so the loop does
        // not meet it again as a lone surrogate.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            utf8::SetError(error, "unpaired UTF-16 surrogate at code unit " + std::to_string(i) + " (" +
                                      CodePointName(c) + ")");
            return std::nullopt;
        }
        utf8::Append(out, c);
    }
    return out;
}

std::string CodePointName(char32_t value) { return "U+" + utf8::Hex(static_cast<unsigned>(value), 4); }

}  // namespace engine
