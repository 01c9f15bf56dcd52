// Lines and runs of the text path, laid out with a fixed advance per character: where lines break (logical order,
// at spaces, inside a word only when it cannot fit, never between a letter and its marks) and which runs FriBidi puts
// where (Arabic right to left, digits of either script left to right inside it).
#include "engine/backend/sdl/TextLayout.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/text/Utf8.h"

namespace {

using engine::sdl::TextLayout;
using engine::sdl::TextLine;
using engine::sdl::TextRunSpan;

constexpr int kAdvance = 10;

int Fixed(std::u32string_view run, bool) { return static_cast<int>(run.size()) * kAdvance; }

std::u32string U32(std::string_view text) { return *engine::utf8::Decode(text, nullptr); }
std::string U8(std::u32string_view text) { return engine::utf8::Encode(text); }

// A line as "text|run run run", each run as its text with "<" for right to left, ">" for left to right.
std::string Describe(const TextLine& line) {
    std::string out = U8(line.logical) + "|";
    for (const TextRunSpan& run : line.runs)
        out += (run.rtl ? "<" : ">") + U8(std::u32string_view(line.logical).substr(run.start, run.length)) + " ";
    if (!line.runs.empty()) out.pop_back();
    return out;
}

std::vector<std::string> Lay(std::string_view text, int wrap) {
    std::vector<std::string> out;
    for (const TextLine& line : TextLayout::Lay(U32(text), wrap, Fixed)) out.push_back(Describe(line));
    return out;
}

struct Case {
    const char* what;
    const char* text;
    int wrap;
    std::vector<std::string> lines;
};

TEST(TextLayout, BreaksLinesInLogicalOrderAndOrdersRunsVisually) {
    const Case cases[] = {
        {"joined letters with dots", "في", 0, {"في|<في"}},
        {"lam-alef", "لا", 0, {"لا|<لا"}},
        {"two words read right to left as one run", "لا إله", 0, {"لا إله|<لا إله"}},
        // The digits keep their order inside the Arabic, which reads from the right: the last word is leftmost.
        {"western digits inside Arabic", "عمري 250 سنة", 0, {"عمري 250 سنة|< سنة >250 <عمري "}},
        {"Arabic-Indic digits inside Arabic", "دفعت ٢٥٠ ريالا", 0, {"دفعت ٢٥٠ ريالا|< ريالا >٢٥٠ <دفعت "}},
        {"the Arabic comma stays in the run", "نعم، لا", 0, {"نعم، لا|<نعم، لا"}},
        {"a Latin line", "Level 3", 0, {"Level 3|>Level 3"}},
        // A number after Arabic goes with it (it reads as an Arabic number), so it stands at the Arabic's left.
        {"Arabic inside a Latin line", "Level مستوى 3", 0, {"Level مستوى 3|>Level  >3 <مستوى "}},
        // 11 characters fit: the first line takes two words, the break is at the space, trailing spaces dropped.
        {"a wrapped message", "اضغط الحروف بالترتيب", 110, {"اضغط الحروف|<اضغط الحروف", "بالترتيب|<بالترتيب"}},
        {"every line of a paragraph keeps its direction", "أحسنت 100 نقطة", 50,
         {"أحسنت|<أحسنت", "100|>100", "نقطة|<نقطة"}},
        // Four code points fit: two letters with their marks, never a letter without its mark.
        {"a word too long is cut between letters, its marks kept", "بَيْتٌ", 40, {"بَيْ|<بَيْ", "تٌ|<تٌ"}},
        {"a cut never parts a letter from its mark", "بَيْتٌ", 30, {"بَ|<بَ", "يْ|<يْ", "تٌ|<تٌ"}},
        {"line ends and an empty line", "سطر\n\nline", 0, {"سطر|<سطر", "|", "line|>line"}},
        {"a paragraph without letters keeps the direction before it", "مرحبا\r\n123", 0, {"مرحبا|<مرحبا", "123|>123"}},
    };
    for (const Case& c : cases) EXPECT_EQ(Lay(c.text, c.wrap), c.lines) << c.what;
}

TEST(TextLayout, LineWidthsAddUpTheirRuns) {
    const std::vector<TextLine> lines = TextLayout::Lay(U32("عمري 250 سنة"), 0, Fixed);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].width, 12 * kAdvance);
    EXPECT_TRUE(lines[0].rtl);
}

TEST(TextLayout, ANeutralLineAfterRightToLeftReadsRightToLeft) {
    const std::vector<TextLine> lines = TextLayout::Lay(U32("مرحبا\n(1 + 2)"), 0, Fixed);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(lines[1].rtl);
}

}  // namespace
