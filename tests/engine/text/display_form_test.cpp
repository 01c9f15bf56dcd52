#include "engine/text/DisplayForm.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>

#include "engine/text/ArabicShaper.h"

namespace engine {
namespace {

std::string Shape(std::string_view text, ArabicShapeOptions options = {}) {
    std::string error;
    std::optional<std::string> shaped = ShapeArabic(text, options, &error);
    EXPECT_TRUE(shaped) << error;
    return shaped.value_or("");
}

// Real sentences through the shaper and back: the logical text comes back exactly.
TEST(DisplayForm, ShapedTextTurnsBackIntoTheTextItWasShapedFrom) {
    const char* sentences[] = {
        "قطة",
        "أحسنت! إنها قطة",
        "انتهى الوقت، الجواب: قطة",
        // lam-alef ligatures with each alef
        "لا",
        "ألا",
        "لإ",
        "لآلئ البحر",
        "سلام على الأرض",
        // digits of both scripts, with their separators
        "مرحلة 25",
        "السعر 3.5 دينار",
        "عدد السكان 1,250 نسمة",
        "المرحلة ٢٥ من ١٠٠",
        "الساعة 10:30 صباحا",
        "من 5 إلى 12 قطة",
        "12 34 قطة",
        // brackets
        "(قطة)",
        "قال (مرحبا) ثم ذهب",
        "[كتاب] و{قلم}",
        "النتيجة (3 من 5)",
        // marks and diacritics
        "كَتَبَ",
        "مُحَمَّدٌ رَسُولُ",
        "لَا",
        // Latin words inside Arabic
        "أحب لعبة Kalimor كثيرا",
        "اسمي Ali Baba هنا",
        "نسخة v2 جديدة",
        // punctuation
        "ما اسمك؟",
        "نعم، لا؛ ربما.",
        "«قطة» جميلة",
        // lines keep their own order, and a line of digits only keeps the direction before it
        "قطة\nلا 12",
        "السطر الأول\n\n12 - 5\nآخر",
    };
    for (const char* logical : sentences) {
        SCOPED_TRACE(logical);
        const std::string display = Shape(logical);
        ASSERT_NE(display, logical);
        EXPECT_EQ(FormOf(display), TextForm::Display);
        EXPECT_EQ(DisplayToLogical(display), logical);
    }
}

// Thousands of sentences put together from the parts of real ones: each comes back as a text that shapes to exactly
// its display form again, so a renderer drawing it shows what the shaper meant. (Where two sentences share a display
// form, either may come back; the table above holds the exact round trip.)
TEST(DisplayForm, SentencesOfRealPartsComeBackAsTextThatShapesTheSame) {
    // Words and numbers stand apart; signs may stick to what comes before them.
    const char* words[] = {"قطة", "لا", "ألا", "لإ", "سلام", "مُحَمَّدٌ", "أهلاً", "12", "3.5", "1,250", "٢٥", "١٠٠",
                           "abc", "Kalimor", "x1"};
    const char* signs[] = {"(", ")", "[", "]", "،", "؟", "!", ".", ":", "-", "%", "«", "»"};
    std::mt19937 random(7);
    for (int n = 0; n < 3000; ++n) {
        std::string logical = "قطة ";  // the game's texts are Arabic sentences
        for (size_t count = 1 + random() % 6; count > 0; --count) {
            if (random() % 3 == 0) logical += signs[random() % std::size(signs)];
            else logical += std::string(words[random() % std::size(words)]) + " ";
        }
        const std::string display = Shape(logical);
        const std::optional<std::string> back = DisplayToLogical(display);
        ASSERT_TRUE(back);
        EXPECT_EQ(Shape(*back), display) << logical;
    }
}

TEST(DisplayForm, TheRoundsMessagesComeBackAsTheShaperLeftThem) {
    // The game shapes its messages without diacritics and with Arabic-Indic digits; that is the text that returns.
    const ArabicShapeOptions message{.hideDiacritics = true, .arabicIndicDigits = true};
    EXPECT_EQ(DisplayToLogical(Shape("أَحسنتَ! 5 قطط", message)), "أحسنت! ٥ قطط");
    EXPECT_EQ(DisplayToLogical(Shape("انتهى الوقت، كان الجواب 12", message)), "انتهى الوقت، كان الجواب ١٢");
}

TEST(DisplayForm, TellsTheFormOfAText) {
    const std::pair<std::string, TextForm> cases[] = {
        {"قطة", TextForm::Logical},
        {Shape("قطة"), TextForm::Display},
        {Shape("قطة") + " قطة", TextForm::Logical},  // any base letter makes it logical
        {"Level 3", TextForm::Logical},               // no Arabic letter: both forms are the same text
        {"٢٥", TextForm::Logical},
        {"\uFEFFLevel", TextForm::Logical},          // a byte order mark is no presentation form
        {"", TextForm::Logical},
    };
    for (const auto& [text, form] : cases) EXPECT_EQ(FormOf(text), form) << text;
}

TEST(DisplayForm, LogicalTextComesBackAsItIsAndIllFormedTextIsRefused) {
    for (const char* text : {"قطة", "Level 3", "", "12 - 5"}) EXPECT_EQ(DisplayToLogical(text), text);
    std::string error;
    EXPECT_FALSE(DisplayToLogical("\xEF\xBB\x97\xC0", &error));
    EXPECT_EQ(error, "cannot read display text: invalid UTF-8 at byte 3 (0xC0)");
}

}  // namespace
}  // namespace engine
