/*
 * Runs the UTF-8 functions over well-formed text at the edges of each sequence length and over
 * ill-formed text of many kinds. Validating, decoding and converting to UTF-16 must agree on what
 * they refuse and on the message, while counting and cutting accept anything and must agree with
 * each other on where characters end. The UTF-16 direction is checked for round trips and for
 * unpaired surrogates.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

TEST(Utf8, DecodesAndEncodesEveryLengthOfSequence) {
    const std::pair<std::string, std::u32string> cases[] = {
        {"", U""},
        {"abc", U"abc"},
        {"قطة", U"\u0642\u0637\u0629"},
        {"\xDF\xBF", U"\u07FF"},                  // the largest two-byte character
        {"\xE0\xA0\x80", U"\u0800"},              // the smallest three-byte one
        {"\xED\x9F\xBF", U"\uD7FF"},              // just below the surrogates
        {"\xEF\xBB\xBF", U"\uFEFF"},
        {"😀x", U"\U0001F600x"},
        {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},      // the last code point
    };
    for (const auto& [text, codePoints] : cases) {
        SCOPED_TRACE(text);
        std::string error;
        const auto decoded = utf8::Decode(text, &error);
        // ASSERT rather than EXPECT, because the lines below dereference the optional.
        ASSERT_TRUE(decoded) << error;
        EXPECT_EQ(*decoded, codePoints);
        EXPECT_EQ(utf8::Encode(codePoints), text);
        // A u32string holds one element per code point, so its size is the expected count: 2 for
        // the five bytes of the emoji and x.
        EXPECT_EQ(utf8::Count(text), codePoints.size());
        const auto units = Utf8ToUtf16(text, &error);
        ASSERT_TRUE(units) << error;
        EXPECT_EQ(Utf16ToUtf8(*units, &error), text);
    }
    EXPECT_EQ(Utf8ToUtf16("😀", nullptr), std::u16string(u"\xD83D\xDE00"));  // one surrogate pair
    EXPECT_EQ(utf8::Encode(char32_t{0xD800}), "\xEF\xBF\xBD");  // no character: written as U+FFFD
    EXPECT_EQ(utf8::Encode(char32_t{0x110000}), "\xEF\xBF\xBD");
}

// Each ill-formed text is refused by every reader, with the first bad byte named; counting and cutting still work
// on it, one character per ill-formed part.
TEST(Utf8, RefusesIllFormedTextAndNamesTheFirstBadByte) {
    struct Case {
        const char* what;
        std::string text;
        std::string error;
        // What Count makes of the text. A sequence that is valid as far as it goes but cut short
        // is one character; bytes that cannot begin a valid sequence count singly. So x F0 9F 98
        // gives 1 + 1 = 2, while ab ED A0 80 gives 2 + 3 = 5, because A0 may not follow ED.
        size_t characters;
    };
    // The offset is that of the sequence's first byte, not of the byte that broke it: D9 followed
    // by q names byte 0. Two Arabic letters of two bytes each put the lone D8 at byte 4.
    const Case cases[] = {
        {"stray continuation byte", "a\x80", "invalid UTF-8 at byte 1 (0x80)", 2},
        {"continuation after a whole character", "\xD9\x82\xBF", "invalid UTF-8 at byte 2 (0xBF)", 2},
        {"overlong NUL", "\xC0\x80", "invalid UTF-8 at byte 0 (0xC0)", 2},
        {"overlong slash in three bytes", "\xE0\x80\xAF", "invalid UTF-8 at byte 0 (0xE0)", 3},
        {"overlong in four bytes", "\xF0\x8F\xBF\xBF", "invalid UTF-8 at byte 0 (0xF0)", 4},
        {"encoded high surrogate", "ab\xED\xA0\x80", "invalid UTF-8 at byte 2 (0xED)", 5},
        {"encoded low surrogate", "\xED\xBF\xBF", "invalid UTF-8 at byte 0 (0xED)", 3},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "invalid UTF-8 at byte 0 (0xF4)", 4},
        {"lead byte of a five-byte form", "\xF8\x88\x80\x80\x80", "invalid UTF-8 at byte 0 (0xF8)", 5},
        {"byte UTF-8 never uses", "\xFF", "invalid UTF-8 at byte 0 (0xFF)", 1},
        {"lead followed by a letter", "\xD9q", "invalid UTF-8 at byte 0 (0xD9)", 2},
        {"truncated two-byte character", "قط\xD8", "truncated UTF-8 character at byte 4", 3},
        {"truncated four-byte character", "x\xF0\x9F\x98", "truncated UTF-8 character at byte 1", 2},
    };
    // Every reader that validates, each answering whether it took the text.
    const std::function<bool(std::string_view, std::string*)> readers[] = {
        [](std::string_view text, std::string* error) { return utf8::Validate(text, error); },
        [](std::string_view text, std::string* error) { return utf8::Decode(text, error).has_value(); },
        [](std::string_view text, std::string* error) { return Utf8ToUtf16(text, error).has_value(); },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const auto& read : readers) {
            // A fresh string for each reader, so a message left by the one before cannot satisfy
            // the check.
            std::string error;
            EXPECT_FALSE(read(c.text, &error));
            EXPECT_EQ(error, c.error);
        }
        // Counting as one character is not enough: FF alone has a count of 1 and still yields no
        // code point.
        EXPECT_FALSE(utf8::SingleCodePoint(c.text));
        EXPECT_EQ(utf8::Count(c.text), c.characters);
        // Asking for as many characters as Count reports must return every byte, so both have to
        // divide ill-formed text in the same way.
        EXPECT_EQ(utf8::CutToCharacters(c.text, c.characters), c.text);
    }
    EXPECT_TRUE(utf8::Validate("قطة", nullptr));
    EXPECT_FALSE(utf8::Validate("\xC0", nullptr));  // no error sink: still just refused
}

TEST(Utf8, ReadsOneCharacter) {
    EXPECT_EQ(utf8::SingleCodePoint("ق"), U'\u0642');
    EXPECT_EQ(utf8::SingleCodePoint("😀"), U'\U0001F600');
    // Exactly one character is required, so both no character and two are refused.
    EXPECT_FALSE(utf8::SingleCodePoint(""));
    EXPECT_FALSE(utf8::SingleCodePoint("قط"));
}

TEST(Utf8, CutsOnlyBetweenCharacters) {
    const std::string text = "aقط😀";  // 1 + 2 + 2 + 4 bytes
    // A limit that falls inside a character moves back to its start. The emoji starts at byte 5,
    // so a limit of 8 leaves 5 bytes, and only 9 lets it in.
    const std::pair<size_t, std::string> byBytes[] = {
        {0, ""}, {1, "a"}, {2, "a"}, {3, "aق"}, {4, "aق"}, {5, "aقط"}, {8, "aقط"}, {9, text}, {100, text}};
    for (const auto& [bytes, expected] : byBytes) EXPECT_EQ(utf8::CutToBytes(text, bytes), expected) << bytes;
    // Here the limit counts characters: 2 keeps three bytes, the a and the two-byte letter.
    const std::pair<size_t, std::string> byCharacters[] = {{0, ""}, {1, "a"}, {2, "aق"}, {4, text}, {9, text}};
    for (const auto& [n, expected] : byCharacters) EXPECT_EQ(utf8::CutToCharacters(text, n), expected) << n;
    // An ill-formed part is one character: a cut never splits it either.
    EXPECT_EQ(utf8::CutToBytes("a\xF0\x9F\x98", 3), "a");
    // One byte for a and three for the cut-off sequence just fit, and they come back unrepaired.
    EXPECT_EQ(utf8::CutToBytes("a\xF0\x9F\x98", 4), "a\xF0\x9F\x98");
}

TEST(Utf8, RefusesUnpairedSurrogatesInUtf16) {
    std::string error;
    EXPECT_FALSE(Utf16ToUtf8(std::u16string(u"a") + char16_t(0xDC00) + u"b", &error));
    EXPECT_EQ(error, "unpaired UTF-16 surrogate at code unit 1 (U+DC00)");
    EXPECT_FALSE(Utf16ToUtf8(std::u16string(u"ab") + char16_t(0xD83D), &error));
    EXPECT_EQ(error, "unpaired UTF-16 surrogate at code unit 2 (U+D83D)");
    // The high surrogate is followed by a letter instead of ending the text; the error still names
    // unit 1, not the b after it.
    EXPECT_FALSE(Utf16ToUtf8(std::u16string(u"a") + char16_t(0xD83D) + u"b", &error));
    EXPECT_EQ(error, "unpaired UTF-16 surrogate at code unit 1 (U+D83D)");
}

}  // namespace
}  // namespace engine
