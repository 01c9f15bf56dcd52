// The check of downloaded pictures: only a PNG whose header fits the caps and whose every row decodes passes, and a
// huge claim is refused by its header alone.
#include "engine/resources/PngPicture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>

#include "tests/support/FileText.h"
#include "tests/support/ShippedAssets.h"

namespace engine {
namespace {

using ::testing::HasSubstr;

void PutBig(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The signature and an IHDR chunk claiming this size; nothing after it.
std::string HeaderClaiming(uint32_t width, uint32_t height, bool goodCrc = true) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string chunk = "IHDR";
    PutBig(chunk, width);
    PutBig(chunk, height);
    chunk += std::string("\x08\x06\x00\x00\x00", 5);
    PutBig(out, 13);
    out += chunk;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(chunk.size()));
    PutBig(out, static_cast<uint32_t>(goodCrc ? crc : crc + 1));
    return out;
}

TEST(PngPicture, OnlyAPngThatFitsTheCapsAndDecodesWholePasses) {
    const std::string real =
        test::ReadFile(test::ShippedAssets() / "sponsors" / "storage" / "kalimor2026.png").value_or("");
    ASSERT_FALSE(real.empty());
    std::string error;
    const auto size = CheckPngPicture(real, {}, &error);
    ASSERT_TRUE(size) << error;
    EXPECT_EQ(size->width, 640);
    EXPECT_EQ(size->height, 400);

    const std::pair<std::string, const char*> refused[] = {
        {"GIF89a" + std::string(40, '\0'), "is not a PNG picture"},
        {real.substr(0, 20), "has no PNG header"},
        {HeaderClaiming(5000, 10), "is 5000x10 pixels, more than 2048 a side"},
        {HeaderClaiming(100000, 100000), "more than 2048 a side"},
        {HeaderClaiming(64, 64, false), "libpng cannot read"},
        {HeaderClaiming(64, 64), "libpng cannot read"},  // a header and no picture after it
        // A well-formed header and half the pixel data: only decoding every row tells.
        {real.substr(0, real.size() / 2), "has pixel data that does not decode"},
        {std::string(5u << 20, 'x'), "bytes, more than 4194304"},
    };
    for (const auto& [bytes, why] : refused) {
        SCOPED_TRACE(why);
        EXPECT_FALSE(CheckPngPicture(bytes, {}, &error));
        EXPECT_THAT(error, HasSubstr(why));
    }
    // The caps are the caller's: a smaller one refuses the same real picture.
    EXPECT_FALSE(CheckPngPicture(real, {.maxSide = 2048, .maxPixels = 200000}, &error));
    EXPECT_EQ(error, "is 640x400 pixels, more than a picture may hold");
}

}  // namespace
}  // namespace engine
