#pragma once
// Turns a sprite's file into pixels: an SVG rasterised by librsvg at the size it is drawn (stretched to it, as an
// image fills its rectangle), a PNG decoded by SDL2_image as it is. Both come out as straight-alpha ARGB8888 surfaces
// ready for a texture.
//
// A hostile or broken file cannot take unbounded memory: the file is read with the sprite size cap, and no surface
// is larger than kMaxSide pixels a side or kMaxPixels in all (a larger SVG is rasterised smaller and drawn scaled up;
// a larger PNG is refused).
#include <string>

#include "engine/backend/ResourceStore.h"
#include "engine/backend/sdl/SdlHandles.h"

namespace engine::sdl {

struct PictureSize {
    int width = 0;
    int height = 0;
    friend bool operator==(const PictureSize&, const PictureSize&) = default;
};

class PictureDecoder {
public:
    static constexpr int kMaxSide = 4096;
    static constexpr long long kMaxPixels = 4096LL * 2048;  // 32 MB of pixels

    // The size an SVG is rasterised at when drawn at `wanted` (the cap applied); a PNG's own size.
    static PictureSize RasterSize(const SpriteInfo& sprite, PictureSize wanted);
    // The pixels, or null with one line in *error.
    static SurfacePtr Decode(const SpriteInfo& sprite, PictureSize wanted, std::string* error);
};

}  // namespace engine::sdl
