/*
 * Round-trips text between UTF-8 and UTF-16, then feeds both converters ill-formed input and
 * expects a refusal with an exact message. Offsets in those messages count from zero, in bytes for
 * UTF-8 and in code units for UTF-16.
 */
#include "engine/text/Utf16.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(Utf16, ConvertsBothWays) {
    // The last text is the byte order mark U+FEFF, which has to survive the round trip rather than
    // be stripped.
    const std::string cases[] = {"", "قطة", "abc", "مرآة", "😀x", "\xEF\xBB\xBF"};
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        std::string error;
        const auto wide = Utf8ToUtf16(text, &error);
        ASSERT_TRUE(wide) << error;
        EXPECT_EQ(Utf16ToUtf8(*wide, &error), text);
    }
    EXPECT_EQ(Utf8ToUtf16("قطة", nullptr), std::u16string(u"\u0642\u0637\u0629"));
    EXPECT_EQ(Utf8ToUtf16("😀", nullptr)->size(), 2u);  // one surrogate pair
}

TEST(Utf16, RefusesIllFormedUtf8AndNamesTheByte) {
    const std::pair<std::string, std::string> cases[] = {
        {"a\x80", "invalid UTF-8 at byte 1 (0x80)"},
        {"\xC0\x80", "invalid UTF-8 at byte 0 (0xC0)"},          // overlong NUL
        {"ab\xED\xA0\x80", "invalid UTF-8 at byte 2 (0xED)"},    // an encoded surrogate
        {"\xF4\x90\x80\x80", "invalid UTF-8 at byte 0 (0xF4)"},  // past U+10FFFF
        {"\xFF", "invalid UTF-8 at byte 0 (0xFF)"},
        {"قط\xD8", "truncated UTF-8 character at byte 4"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_FALSE(Utf8ToUtf16(text, &error));
        EXPECT_EQ(error, expected);
    }
}

TEST(Utf16, RefusesUnpairedSurrogates) {
    std::string error;
    EXPECT_FALSE(Utf16ToUtf8(std::u16string(u"a") + char16_t(0xDC00) + u"b", &error));
    EXPECT_EQ(error, "unpaired UTF-16 surrogate at code unit 1 (U+DC00)");
    EXPECT_FALSE(Utf16ToUtf8(std::u16string(u"ab") + char16_t(0xD83D), &error));
    EXPECT_EQ(error, "unpaired UTF-16 surrogate at code unit 2 (U+D83D)");
}

}  // namespace
}  // namespace engine
