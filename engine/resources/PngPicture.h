#pragma once
// Checks a PNG that came from outside (a download) before it is kept for drawing: the bytes must carry the PNG
// signature and a readable header, the header's width and height must fit the caps, and then every row must decode.
// Decoders pick their format from the bytes whatever type is asked for, so a GIF or PCX named .png, or a small file
// that would decode to gigabytes, is refused cheaply from its first bytes, before any pixel is decoded; a download
// cut short, noise in the pixel data or fewer rows than the header promises are refused by the decode.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct PngLimits {
    size_t maxBytes = 4u << 20;
    int maxSide = 2048;
    long long maxPixels = 2048LL * 2048;
};

struct PngSize {
    int width = 0;
    int height = 0;
};

// The picture's size, or nullopt with one line in *error ("is not a PNG picture", "is 9000x9000 pixels, more than
// 2048 a side", "has pixel data that does not decode: Not enough image data").
std::optional<PngSize> CheckPngPicture(std::string_view bytes, const PngLimits& limits, std::string* error);

}  // namespace engine
