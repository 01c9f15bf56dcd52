// The text path with the real fonts: what SDL2_ttf and HarfBuzz measure and draw for the cases that go wrong when
// any step is skipped (display form drawn as it is, logical text drawn without FriBidi, SDL2_ttf's own wrapping), a
// font lacking a character, and fonts that are missing or broken. Set KALIMOR_TEXT_SHOTS to a folder to keep the
// drawn blocks as PNG files to look at.
#include "engine/backend/sdl/TextPainter.h"

#include <SDL_image.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "engine/backend/sdl/SdlLibrary.h"
#include "engine/resources/AssetStore.h"
#include "engine/text/ArabicShaper.h"
#include "engine/text/Utf8.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::sdl::LineAlign;
using engine::sdl::SurfacePtr;
using engine::sdl::TextLine;
using engine::sdl::TextPainter;
using testing::HasSubstr;

// The tests need the Noto fonts installed in this folder. The fixture passes it to the store as a
// second font folder, and the Kufi test opens a file from it directly.
constexpr const char* kNotoFonts = "/usr/share/fonts/truetype/noto";
constexpr int kSize = 48;

// Each test gets its own font folder, store, renderer and painter. The store and the painter
// report to the same `lines`, so a test can check that a problem was reported once, or that
// nothing was.
struct TextPainterTest : testing::Test {
    TextPainterTest() {
        std::filesystem::create_directories(folder / "fonts");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a font is looked up. The tests ask for it as "Broken", without the "-Regular" ending.
        std::ofstream(folder / "fonts" / "Broken-Regular.ttf") << "not a font at all";
    }
    // Kept apart from the constructor so that a test can change the font folder and then start
    // again with a new store and painter that have opened nothing yet.
    void Make() {
        // The order of the folders matters: a font file in the test's own folder hides the system
        // font of the same name.
        store.emplace(folder / "assets", std::vector<std::filesystem::path>{folder / "fonts", kNotoFonts},
                      [this](const std::string& line) { lines.push_back(line); });
        // The target can be tiny because no test reads it. They look at the surfaces that Paint
        // returns, or compare the textures that Get returns.
        surface.reset(SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888));
        renderer.reset(SDL_CreateSoftwareRenderer(surface.get()));
        painter.emplace(renderer.get(), *store, [this](const std::string& line) { lines.push_back(line); });
    }
    void SetUp() override {
        // This check sits in SetUp because a fatal assertion cannot be used in a constructor. When
        // it fails, the test body does not run.
        ASSERT_TRUE(ttf.ok()) << ttf.error();
        Make();
    }
    // Draws and, with KALIMOR_TEXT_SHOTS set, keeps the block to look at.
    SurfacePtr Paint(const std::string& name, std::string_view text, std::string_view font = "NotoSansArabic",
                     int wrap = 0) {
        SurfacePtr block = painter->Paint(text, font, kSize, wrap, LineAlign::Center);
        // A block that could not be drawn is passed on as null for the caller to assert on. The
        // result of saving is ignored, so a folder that does not exist loses the pictures without
        // failing a test.
        if (const char* dir = std::getenv("KALIMOR_TEXT_SHOTS"); dir && block)
            IMG_SavePNG(block.get(), (std::filesystem::path(dir) / (name + ".png")).c_str());
        return block;
    }
    // Counts the pixels that are more than half opaque. It takes the top byte of a 32-bit pixel as
    // alpha, so an alpha of 128 is left out and 129 counts. The pitch is in bytes, hence the
    // division by 4 to step in pixels.
    static int Ink(const SDL_Surface& s) {
        int count = 0;
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x)
                count += (static_cast<const uint32_t*>(s.pixels)[y * s.pitch / 4 + x] >> 24) > 128;
        return count;
    }
    // Compares row by row instead of in one go, because the pitch may be wider than the pixels and
    // the padding may hold anything. A block 3 pixels wide has 12 bytes compared in each row.
    static bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
        if (a.w != b.w || a.h != b.h) return false;
        for (int y = 0; y < a.h; ++y)
            if (std::memcmp(static_cast<const uint8_t*>(a.pixels) + y * a.pitch,
                            static_cast<const uint8_t*>(b.pixels) + y * b.pitch, static_cast<size_t>(a.w) * 4) != 0)
                return false;
        return true;
    }

    // Members are destroyed from the last to the first: the painter goes before its renderer, the
    // renderer before the surface it draws on, and SDL2_ttf closes after them all.
    engine::sdl::TtfLibrary ttf;
    engine::TempFolder folder = test::NewTempFolder();
    std::vector<std::string> lines;
    std::optional<engine::AssetStore> store;
    SurfacePtr surface;
    engine::sdl::RendererPtr renderer;
    std::optional<TextPainter> painter;
};

TEST_F(TextPainterTest, DrawsEveryCaseWithInkInBothArabicFonts) {
    const std::pair<const char*, const char*> cases[] = {
        {"fi", "في"},
        {"lam_alef", "لا"},
        {"la_ilah", "لا إله"},
        {"digits_250", "عمري 250 سنة"},
        {"digits_arabic_250", "دفعت ٢٥٠ ريالا"},
        {"arabic_comma", "نعم، لا"},
        {"wrapped", "اضغط الحروف بالترتيب لتكتب اسم الصورة قبل أن ينتهي الوقت"},
    };
    for (const char* font : {"NotoSansArabic", "NotoNaskhArabic"})
        for (const auto& [name, text] : cases) {
            const SurfacePtr block = Paint(std::string(font) + "_" + name, text, font, 500);
            ASSERT_TRUE(block) << name;
            // A low bar that tells a drawn text from an empty block. It does not show that the
            // glyphs are the right ones.
            EXPECT_GT(Ink(*block), 20) << font << " " << name;
        }
    // A font that was missing or could not be opened would have left a line here, so this also
    // shows that both fonts were really used.
    EXPECT_THAT(lines, testing::IsEmpty());
}

TEST_F(TextPainterTest, DigitsInsideArabicAreOneLeftToRightRunBetweenTheWords) {
    const std::vector<TextLine> laid = painter->Lay("عمري 250 سنة", "NotoSansArabic", kSize, 0);
    ASSERT_EQ(laid.size(), 1u);
    ASSERT_EQ(laid[0].runs.size(), 3u);
    // Runs are listed from left to right as drawn, so the middle one is the number, with the last
    // word before it and the first word after it.
    const engine::sdl::TextRunSpan digits = laid[0].runs[1];
    EXPECT_FALSE(digits.rtl);
    // Start and length count code points of the logical line, not UTF-8 bytes. The first word and
    // its space take 5, so the number is at 5 with length 3.
    EXPECT_EQ(engine::utf8::Encode(std::u32string_view(laid[0].logical).substr(digits.start, digits.length)), "250");
    EXPECT_TRUE(laid[0].runs[0].rtl);
    EXPECT_TRUE(laid[0].runs[2].rtl);
}

TEST_F(TextPainterTest, AWrappedMessageBreaksAtSpacesWithinTheWidth) {
    const std::string text = "اضغط الحروف بالترتيب لتكتب اسم الصورة قبل أن ينتهي الوقت";
    constexpr int kWrap = 420;
    const std::vector<TextLine> laid = painter->Lay(text, "NotoSansArabic", kSize, kWrap);
    // With a single line the checks below would say nothing about breaking.
    ASSERT_GE(laid.size(), 2u);
    std::string joined;
    for (const TextLine& line : laid) {
        EXPECT_LE(line.width, kWrap);
        EXPECT_TRUE(line.rtl);
        // Lines come back without the space they were broken at, so one is put back between them.
        // A word cut in two would gain a space here and fail the comparison.
        joined += (joined.empty() ? "" : " ") + engine::utf8::Encode(line.logical);
    }
    EXPECT_EQ(joined, text);  // every word, in reading order, each line a whole number of words
    const SurfacePtr block = Paint("wrapped_420", text, "NotoSansArabic", kWrap);
    ASSERT_TRUE(block);
    // The wrap width limits the text alone; the block adds a margin on its left and right.
    EXPECT_LE(block->w, kWrap + 2 * TextPainter::Margin(kSize));
}

TEST_F(TextPainterTest, DisplayFormDrawsExactlyAsTheLogicalTextItCameFrom) {
    for (const char* logical : {"أحسنت! لقد ربحت 25 قطعة", "انتهى الوقت، حاول مرة أخرى", "لا إله"}) {
        const std::optional<std::string> display = engine::ShapeArabic(logical);
        ASSERT_TRUE(display);
        // If shaping changed nothing, the two drawings would be equal without proving anything.
        ASSERT_NE(*display, logical);
        // The names repeat in each round, so a shots folder ends up with the last text's pair.
        const SurfacePtr fromLogical = Paint("logical", logical);
        const SurfacePtr fromDisplay = Paint("display", *display);
        ASSERT_TRUE(fromLogical && fromDisplay);
        EXPECT_TRUE(SamePixels(*fromLogical, *fromDisplay)) << logical;
    }
}

TEST_F(TextPainterTest, AFontLackingACharacterHasItDrawnByAFallback) {
    // Noto Kufi Arabic has no ':', so the colon comes from Noto Sans Arabic, as wide as it is there.
    engine::sdl::FontPtr kufi(TTF_OpenFont((std::string(kNotoFonts) + "/NotoKufiArabic-Regular.ttf").c_str(), kSize));
    ASSERT_TRUE(kufi);
    // The test depends on this gap in the font, so it stops here if the installed version has the
    // character.
    ASSERT_FALSE(TTF_GlyphIsProvided32(kufi.get(), ':'));
    int alone = 0, h = 0;
    // Measures what Kufi itself gives for characters it lacks. The painter's width must differ
    // from this and match Noto Sans Arabic, which shows that measuring uses the fallback too, not
    // just drawing.
    TTF_SizeUTF8(kufi.get(), "::", &alone, &h);
    const int inKufi = painter->Lay("::", "NotoKufiArabic", kSize, 0).at(0).width;
    const int inSans = painter->Lay("::", "NotoSansArabic", kSize, 0).at(0).width;
    EXPECT_EQ(inKufi, inSans);
    EXPECT_NE(inKufi, alone);
    EXPECT_GT(Ink(*Paint("kufi_time", "الساعة ١٢:٣٠", "NotoKufiArabic")), 20);
}

TEST_F(TextPainterTest, AMissingOrBrokenFontIsReportedOnceAndTheFallbacksDraw) {
    for (const char* font : {"NoSuchFont", "Broken"}) {
        lines.clear();
        for (int i = 0; i < 3; ++i) {
            // The size changes each round, 48, 49 and 50, so the single report must hold for the
            // font's name and not just for one size of it.
            const SurfacePtr block = painter->Paint("نص", font, kSize + i, 0, LineAlign::Center);
            ASSERT_TRUE(block) << font;
            EXPECT_GT(Ink(*block), 20) << font;
        }
        ASSERT_EQ(lines.size(), 1u) << font;
        EXPECT_THAT(lines[0], HasSubstr(font));
    }
    // `lines` is cleared at the start of each font's round, so what is left here is the report
    // about "Broken": its file was found but could not be read as a font.
    EXPECT_THAT(lines[0], HasSubstr("cannot be opened"));
}

TEST_F(TextPainterTest, WhenTheGamesOwnArabicFontIsBrokenAnotherArabicFontDrawsIt) {
    // The game's own NotoSansArabic hides the system's; broken, its text must still be Arabic, not empty boxes.
    const SurfacePtr naskh = painter->Paint("المستوى", "NotoNaskhArabic", kSize, 0, LineAlign::Center);
    // Written before Make so that the new store finds this file ahead of the system's font. The
    // block drawn above is a surface of its own and stays valid for the comparison.
    std::ofstream(folder / "fonts" / "NotoSansArabic-Regular.ttf") << "not a font either";
    lines.clear();
    Make();
    const SurfacePtr fallen = painter->Paint("المستوى", "NotoSansArabic", kSize, 0, LineAlign::Center);
    ASSERT_TRUE(naskh && fallen);
    // Equal pixels show which font stepped in, where a count of ink would also accept boxes.
    EXPECT_TRUE(SamePixels(*fallen, *naskh));
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_THAT(lines[0], HasSubstr("NotoSansArabic"));
}

TEST_F(TextPainterTest, IllFormedTextDrawsWhatCanBeRead) {
    // The bytes FF and FE never occur in UTF-8; the two letters before them must still be drawn.
    const SurfacePtr block = painter->Paint("قط\xff\xfe", "NotoSansArabic", kSize, 0, LineAlign::Center);
    ASSERT_TRUE(block);
    EXPECT_GT(Ink(*block), 20);
}

TEST_F(TextPainterTest, BlocksAreKeptUntilTheirTextChanges) {
    const TextPainter::Block first = painter->Get("قط", "NotoSansArabic", kSize, 0, LineAlign::Center);
    const TextPainter::Block again = painter->Get("قط", "NotoSansArabic", kSize, 0, LineAlign::Center);
    EXPECT_EQ(first.texture, again.texture);
    EXPECT_EQ(painter->shelf().size(), 1u);
    // The first block is still on the shelf at this point, so its texture's address cannot have
    // been reused and the comparison below is meaningful.
    const TextPainter::Block other = painter->Get("كلب", "NotoSansArabic", kSize, 0, LineAlign::Center);
    EXPECT_NE(other.texture, first.texture);
    EXPECT_EQ(painter->shelf().size(), 2u);
}

}  // namespace
