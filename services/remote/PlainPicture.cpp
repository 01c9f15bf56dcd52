/*
 * Draws a two-colour opaque panel into an RGBA buffer and has libpng encode it in memory. When a
 * side is over the limit, or either libpng call fails, the result is the hand-built signature and
 * header instead, so a caller gets bytes that start as a PNG but cannot count on a decodable
 * picture.
 */
#include "services/remote/PlainPicture.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace services {

namespace {

// Bounds the pixel buffer: 2048 x 2048 pixels at 4 bytes each take 16 MiB.
constexpr int kMaxEncodedSide = 2048;

// PNG stores its integers high byte first: 13 becomes the bytes 00 00 00 0D.
void PutBig(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// The signature and the IHDR chunk of an 8-bit RGBA picture, nothing more.
std::string HeaderOnly(int width, int height) {
    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string chunk = "IHDR";
    PutBig(chunk, static_cast<uint32_t>(width));
    PutBig(chunk, static_cast<uint32_t>(height));
    // The length is given because the text holds zero bytes, where a plain C string would end. The
    // five bytes are bit depth 8, colour type 6 (RGBA), then compression, filter and interlace
    // methods 0.
    chunk += std::string("\x08\x06\x00\x00\x00", 5);
    // The length counts the chunk's data alone (4 + 4 + 5 = 13), while the CRC below also covers
    // the type name, so it runs over all 17 bytes of `chunk`.
    PutBig(out, 13);
    out += chunk;
    PutBig(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(chunk.data()),
                                            static_cast<uInt>(chunk.size()))));
    return out;
}

}  // namespace

std::string PlainPicture(int width, int height) {
    if (width > kMaxEncodedSide || height > kMaxEncodedSide) return HeaderOnly(width, height);
    // A sixteenth of the shorter side but at least one pixel: 640 x 320 gives 20, 10 x 10 gives 1.
    const int frame = std::max(1, std::min(width, height) / 16);
    std::vector<uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const bool edge = x < frame || y < frame || x >= width - frame || y >= height - frame;
            uint8_t* p = &pixels[(static_cast<size_t>(y) * width + x) * 4];
            const uint8_t rgba[4] = {static_cast<uint8_t>(edge ? 0x2E : 0xF4), static_cast<uint8_t>(edge ? 0x5E : 0xE9),
                                     static_cast<uint8_t>(edge ? 0x8C : 0xD8), 0xFF};
            std::memcpy(p, rgba, 4);
        }
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // With no buffer this call only works out the size; the second one writes into a string of
    // that size, which is then cut to the bytes really written. The row stride of 0 means rows
    // packed without gaps, as `pixels` is.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return HeaderOnly(width, height);
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return HeaderOnly(width, height);
    out.resize(size);
    return out;
}

}  // namespace services
