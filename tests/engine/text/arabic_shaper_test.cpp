#include "engine/text/ArabicShaper.h"

#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

// Expected forms are written as code points, so a failure shows which glyph is wrong.
std::string Utf8(std::u16string_view units) { return *Utf16ToUtf8(units, nullptr); }

std::string Shape(std::string_view text, ArabicShapeOptions options = {}) {
    std::string error;
    std::optional<std::string> shaped = ShapeArabic(text, options, &error);
    EXPECT_TRUE(shaped) << error;
    return shaped.value_or("");
}

TEST(ArabicShaper, JoinsLettersAndPutsThemInVisualOrder) {
    const std::pair<std::string, std::u16string> cases[] = {
        // qaf initial, tah medial, teh marbuta final, drawn right to left
        {"قطة", u"\uFE94\uFEC4\uFED7"},
        // lam-alef is one ligature glyph, with no filler left behind
        {"لا", u"\uFEFB"},
        {"سلام", u"\uFEE1\uFEFC\uFEB3"},  // seen initial, lam-alef final, meem isolated
        // alef does not join to the left: the word breaks after it
        {"باب", u"\uFE8F\uFE8E\uFE91"},
        {"و", u"\uFEED"},
        {"", u""},
    };
    for (const auto& [logical, visual] : cases) {
        SCOPED_TRACE(logical);
        EXPECT_EQ(Shape(logical), Utf8(visual));
    }
}

TEST(ArabicShaper, NumbersAndLatinWordsKeepTheirReadingOrder) {
    // "level 25": the word is reversed into visual order, the number is not.
    EXPECT_EQ(Shape("مرحلة 25"), "25 " + Utf8(u"\uFE94\uFEE0\uFea3\uFEae\uFEe3"));
    EXPECT_EQ(Shape("Level 3"), "Level 3");
    EXPECT_EQ(Shape("2024"), "2024");
}

TEST(ArabicShaper, WritesArabicIndicDigitsAndHidesDiacriticsWhenAsked) {
    const ArabicShapeOptions message{.hideDiacritics = true, .arabicIndicDigits = true};
    EXPECT_EQ(Shape("مرحلة 25", message), Utf8(u"\u0662\u0665 \uFE94\uFEE0\uFea3\uFEae\uFEe3"));
    // kaf initial, teh medial, beh final: the fathas are gone and no longer split anything
    EXPECT_EQ(Shape("كَتَبَ", message), Utf8(u"\uFE90\uFE98\uFEDB"));
    EXPECT_EQ(Shape("مُحَمَّدٌ", message), Shape("محمد"));  // damma, fatha, shadda, dammatan
    // Without the options both stay.
    EXPECT_EQ(Shape("25"), "25");
    EXPECT_NE(Shape("كَتَبَ").find("\u064E"), std::string::npos);
}

TEST(ArabicShaper, EachLineIsReorderedOnItsOwnAndLinesKeepTheirOrder) {
    EXPECT_EQ(Shape("قطة\nلا"), Utf8(u"\uFE94\uFEC4\uFED7\n\uFEFB"));
    EXPECT_EQ(Shape("قطة\n\n12"), Utf8(u"\uFE94\uFEC4\uFED7\n\n12"));
    // The other paragraph separators end a line too, and stay where they were.
    EXPECT_EQ(Shape("قطة\r\nلا 12"), Utf8(u"\uFE94\uFEC4\uFED7\r\n12 \uFEFB"));
}

TEST(ArabicShaper, RefusesIllFormedTextWithTheReason) {
    std::string error;
    EXPECT_FALSE(ShapeArabic("قط\xD8", {}, &error));
    EXPECT_EQ(error, "cannot shape text: truncated UTF-8 character at byte 4");
    EXPECT_FALSE(ShapeArabic("\xC0\x80", {}, nullptr));  // no error sink: still just refused
}

}  // namespace
}  // namespace engine
