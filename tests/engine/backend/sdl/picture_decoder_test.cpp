// Pictures to pixels: an SVG is rasterised at the size it is drawn, within the caps however large the size asked for
// or the document claims to be; a PNG as it is, refused when it claims more pixels than the caps.
#include "engine/backend/sdl/PictureDecoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/FileText.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::SpriteInfo;
using engine::sdl::PictureDecoder;
using engine::sdl::PictureSize;

struct PictureDecoderTest : testing::Test {
    SpriteInfo Svg(const std::string& name, const std::string& text, int w, int h) {
        std::ofstream(folder / (name + ".svg")) << text;
        return SpriteInfo{name, folder / (name + ".svg"), SpriteInfo::Format::Svg, w, h, {}};
    }
    engine::TempFolder folder = test::NewTempFolder();
};

TEST_F(PictureDecoderTest, AnSvgIsRasterisedAtTheSizeDrawnWithinTheCaps) {
    // A document that claims a million pixels a side, with a filter that would work on all of them.
    const SpriteInfo huge = Svg("huge",
                                "<svg xmlns='http://www.w3.org/2000/svg' width='1000000' height='1000000'>"
                                "<filter id='b'><feGaussianBlur stdDeviation='50000'/></filter>"
                                "<rect width='1000000' height='1000000' fill='#00ff00' filter='url(#b)'/></svg>",
                                1000000, 1000000);
    const std::pair<PictureSize, PictureSize> cases[] = {
        {{600, 600}, {600, 600}},
        {{300, 120}, {300, 120}},
        {{0, -5}, {1, 1}},
        {{100000, 100000}, {2896, 2896}},  // held to the pixel cap, square still
        {{20000, 100}, {4096, 20}},        // held to the side cap, its shape kept
    };
    for (const auto& [wanted, expected] : cases) {
        const PictureSize raster = PictureDecoder::RasterSize(huge, wanted);
        EXPECT_EQ(raster, expected) << wanted.width << "x" << wanted.height;
        EXPECT_LE(static_cast<long long>(raster.width) * raster.height, PictureDecoder::kMaxPixels);
    }
    std::string error;
    const engine::sdl::SurfacePtr drawn = PictureDecoder::Decode(huge, {100000, 100000}, &error);
    ASSERT_TRUE(drawn) << error;
    EXPECT_EQ(drawn->w, 2896);
}

TEST_F(PictureDecoderTest, AnSvgFillsTheRectangleWithStraightAlpha) {
    const SpriteInfo half = Svg("half",
                                "<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'>"
                                "<rect width='5' height='10' fill='#ff0000' fill-opacity='0.5'/></svg>",
                                10, 10);
    std::string error;
    const engine::sdl::SurfacePtr drawn = PictureDecoder::Decode(half, {40, 20}, &error);
    ASSERT_TRUE(drawn) << error;
    ASSERT_EQ(drawn->w, 40);
    const auto* row = static_cast<const uint32_t*>(drawn->pixels) + 10 * drawn->pitch / 4;
    EXPECT_EQ(row[5] >> 24, 128u);                // half covered
    EXPECT_EQ((row[5] >> 16) & 0xFF, 255u);       // and still full red, not darkened by its alpha
    EXPECT_EQ(row[35] >> 24, 0u);                 // the right half is empty
}

TEST_F(PictureDecoderTest, APngIsTakenAsItIsUnlessItClaimsTooManyPixels) {
    const SpriteInfo claims{"big", folder / "big.png", SpriteInfo::Format::Png, 100000, 100000, {}};
    std::ofstream(claims.file) << "\x89PNG";
    std::string error;
    EXPECT_EQ(PictureDecoder::RasterSize(claims, {10, 10}), (PictureSize{100000, 100000}));
    EXPECT_FALSE(PictureDecoder::Decode(claims, {10, 10}, &error));
    EXPECT_THAT(error, testing::HasSubstr("larger than a picture may be"));
    const SpriteInfo missing{"gone", folder / "gone.png", SpriteInfo::Format::Png, 10, 10, {}};
    EXPECT_FALSE(PictureDecoder::Decode(missing, {10, 10}, &error));
    EXPECT_THAT(error, testing::HasSubstr("cannot be read"));
}

TEST_F(PictureDecoderTest, APictureHeldInMemoryDecodesWithoutAFile) {
    // A downloaded sponsor picture: kept in memory by the resource store, never written anywhere.
    const std::optional<std::string> png =
        test::ReadFile(test::ShippedAssets() / "sponsors" / "storage" / "kalimor2026.png");
    ASSERT_TRUE(png);
    SpriteInfo sponsor{"downloads/sponsor-1", {}, SpriteInfo::Format::Png, 640, 400, {}};
    sponsor.bytes = std::make_shared<const std::string>(*png);
    std::string error;
    const engine::sdl::SurfacePtr drawn = PictureDecoder::Decode(sponsor, {10, 10}, &error);
    ASSERT_TRUE(drawn) << error;
    EXPECT_EQ(drawn->w, 640);
    EXPECT_EQ(drawn->h, 400);
}

}  // namespace
