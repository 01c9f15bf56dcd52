#include "engine/resources/PngPicture.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace engine {

std::optional<PngSize> CheckPngPicture(std::string_view bytes, const PngLimits& limits, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<PngSize> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    if (bytes.size() > limits.maxBytes)
        return fail("is " + std::to_string(bytes.size()) + " bytes, more than " + std::to_string(limits.maxBytes));
    constexpr size_t kSignature = 8;
    if (bytes.size() < kSignature || png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, kSignature) != 0)
        return fail("is not a PNG picture");
    // The size first, from the IHDR chunk that must follow the signature, so a huge claim is refused by its
    // numbers before libpng reads on.
    constexpr size_t kHeader = kSignature + 8 + 13;
    if (bytes.size() < kHeader || bytes.substr(kSignature + 4, 4) != "IHDR") return fail("has no PNG header");
    auto big = [&](size_t at) {
        uint32_t value = 0;
        for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
        return value;
    };
    const uint32_t width = big(kSignature + 8), height = big(kSignature + 12);
    const std::string dimensions = std::to_string(width) + "x" + std::to_string(height) + " pixels";
    const auto side = static_cast<uint32_t>(limits.maxSide);
    if (width > side || height > side)
        return fail("is " + dimensions + ", more than " + std::to_string(limits.maxSide) + " a side");
    if (static_cast<long long>(width) * height > limits.maxPixels)
        return fail("is " + dimensions + ", more than a picture may hold");
    // Then libpng reads the header chunks (nothing is decoded yet): a damaged header is refused here.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string why = std::string("has a PNG header libpng cannot read (") + image.message + ")";
        png_image_free(&image);
        return fail(std::move(why));
    }
    // Last, every row is decoded, within the caps just checked: a cut download, noise in the pixel data or fewer
    // rows than the header promises pass the header and fail only here. One byte a pixel is enough to see each row
    // through, and keeps the scratch buffer at a quarter of the picture.
    image.format = PNG_FORMAT_GRAY;
    std::vector<png_byte> rows(PNG_IMAGE_SIZE(image));
    const bool decoded = png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr) != 0;
    std::string why = decoded ? std::string() : std::string("has pixel data that does not decode: ") + image.message;
    png_image_free(&image);
    if (!decoded) return fail(std::move(why));
    return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace engine
