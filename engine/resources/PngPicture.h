#pragma once
// Checks a PNG that came from outside (a download) before anything decodes it: the bytes must carry the PNG
// signature and a readable header, and the header's width and height must fit the caps. Decoders pick their format
// from the bytes whatever type is asked for, so a GIF or PCX named .png, or a small file that would decode to
// gigabytes, is refused here, cheaply, from its first bytes.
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

// The picture's size from its header, or nullopt with one line in *error ("is not a PNG picture",
// "is 9000x9000 pixels, more than 2048 a side").
std::optional<PngSize> CheckPngPicture(std::string_view bytes, const PngLimits& limits, std::string* error);

}  // namespace engine
