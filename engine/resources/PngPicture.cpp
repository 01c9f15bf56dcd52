#include "engine/resources/PngPicture.h"

#include <png.h>

#include <cstring>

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
    // libpng reads the header only: nothing is decoded yet.
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        std::string why = std::string("has a PNG header libpng cannot read (") + image.message + ")";
        png_image_free(&image);
        return fail(std::move(why));
    }
    const png_uint_32 width = image.width, height = image.height;
    png_image_free(&image);
    const std::string dimensions = std::to_string(width) + "x" + std::to_string(height) + " pixels";
    const auto side = static_cast<png_uint_32>(limits.maxSide);
    if (width > side || height > side)
        return fail("is " + dimensions + ", more than " + std::to_string(limits.maxSide) + " a side");
    if (static_cast<long long>(width) * height > limits.maxPixels)
        return fail("is " + dimensions + ", more than a picture may hold");
    return PngSize{static_cast<int>(width), static_cast<int>(height)};
}

}  // namespace engine
