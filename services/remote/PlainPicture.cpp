#include "services/remote/PlainPicture.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace services {

namespace {

constexpr int kMaxEncodedSide = 2048;
constexpr size_t kSignature = 8;
constexpr size_t kIhdrData = kSignature + 8;  // the IHDR chunk's data, after its length and type

// PNG stores its integers high byte first: 13 becomes the bytes 00 00 00 0D.
void PutBig(std::string& out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

void SetBig(std::string& out, size_t at, uint32_t value) {
    std::string bytes;
    PutBig(bytes, value);
    out.replace(at, 4, bytes);
}

uint32_t GetBig(const std::string& in, size_t at) {
    uint32_t value = 0;
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(in[at + i]);
    return value;
}

// Writes the checksum of the chunk that starts at `at` (its length field) from its type and data.
void FixChunkCrc(std::string& png, size_t at) {
    const uint32_t length = GetBig(png, at);
    const auto* typeAndData = reinterpret_cast<const Bytef*>(png.data() + at + 4);
    SetBig(png, at + 8 + length, static_cast<uint32_t>(crc32(0, typeAndData, static_cast<uInt>(length + 4))));
}

// Where the first IDAT chunk starts (its length field); npos when there is none.
size_t FirstIdat(const std::string& png) {
    for (size_t at = kSignature; at + 12 <= png.size(); at += 12 + GetBig(png, at))
        if (png.compare(at + 4, 4, "IDAT") == 0) return at;
    return std::string::npos;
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

std::string Encode(int width, int height) {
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
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr)) return HeaderOnly(width, height);
    std::string out(size, '\0');
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr)) return HeaderOnly(width, height);
    out.resize(size);
    return out;
}

}  // namespace

std::optional<PictureDamage> PictureDamageNamed(std::string_view name) {
    constexpr std::pair<std::string_view, PictureDamage> kNames[] = {
        {"truncated", PictureDamage::Truncated}, {"garbage", PictureDamage::Garbage}, {"short", PictureDamage::Short}};
    for (const auto& [known, damage] : kNames)
        if (name == known) return damage;
    return std::nullopt;
}

std::string PlainPicture(int width, int height, PictureDamage damage) {
    if (width > kMaxEncodedSide || height > kMaxEncodedSide) return HeaderOnly(width, height);
    if (damage == PictureDamage::Short) {
        // Half the rows, under a header that promises them all.
        const int promised = std::max(height, 2);
        std::string png = Encode(width, promised / 2);
        SetBig(png, kIhdrData + 4, static_cast<uint32_t>(promised));
        FixChunkCrc(png, kSignature);
        return png;
    }
    std::string png = Encode(width, height);
    const size_t idat = FirstIdat(png);
    if (damage == PictureDamage::None || idat == std::string::npos) return png;
    const size_t data = idat + 8, length = GetBig(png, idat);
    if (damage == PictureDamage::Truncated) {
        png.resize(data + length / 2);
        return png;
    }
    // Garbage: the zlib header stays, so the stream opens and then makes no sense (the first block claims the
    // reserved type, and noise follows).
    uint32_t noise = 0x9E3779B9u;
    for (size_t at = data + 2; at < data + length; ++at) {
        noise = noise * 1664525u + 1013904223u;
        png[at] = static_cast<char>(noise >> 24);
    }
    if (length > 2) png[data + 2] = static_cast<char>(png[data + 2] | 0x07);
    FixChunkCrc(png, idat);
    return png;
}

}  // namespace services
