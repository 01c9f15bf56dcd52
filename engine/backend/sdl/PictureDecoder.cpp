/*
 * Gets a sprite's bytes from memory or from a size-capped file, then rasterises an SVG through
 * librsvg and cairo or decodes a PNG through SDL_image. Both routes end in an ARGB8888 surface
 * owned by the caller. A failure returns null and writes its reason through `error` without
 * testing the pointer, so callers must pass a real string.
 */
#include "engine/backend/sdl/PictureDecoder.h"

#include <SDL_image.h>
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

#include "engine/json/BoundedFile.h"
#include "engine/resources/AssetStore.h"
#include "engine/resources/GlibMessage.h"

namespace engine::sdl {

namespace {

// Fits a size inside the caps, keeping its shape.
PictureSize Capped(PictureSize size) {
    // One shrink factor serves both sides, and the tightest cap sets it. 8192x2048 is halved by
    // the side cap to 4096x1024; 4096x4096 passes that cap but is scaled by about 0.707 for the
    // pixel cap, giving 2896x2896. Sizes below 1 count as 1, which keeps the divisions valid.
    double w = std::max(size.width, 1), h = std::max(size.height, 1);
    double shrink = std::min({1.0, PictureDecoder::kMaxSide / w, PictureDecoder::kMaxSide / h,
                              std::sqrt(static_cast<double>(PictureDecoder::kMaxPixels) / (w * h))});
    // Truncating rather than rounding keeps the result under the caps; a very thin side still
    // keeps one pixel.
    return PictureSize{std::max(1, static_cast<int>(w * shrink)), std::max(1, static_cast<int>(h * shrink))};
}

SurfacePtr NewSurface(PictureSize size, std::string* error) {
    SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!surface) *error = "no memory for " + std::to_string(size.width) + "x" + std::to_string(size.height) +
                           " pixels (" + SdlError() + ")";
    return surface;
}

// cairo draws premultiplied alpha; SDL's blending (the software renderer's too) wants it straight.
void Unpremultiply(SDL_Surface& surface) {
    for (int y = 0; y < surface.h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x) {
            const uint32_t p = row[x];
            const uint32_t a = p >> 24;
            // Zero alpha has no colour to recover and would divide by zero; full alpha is the same
            // in both forms.
            if (a == 0 || a == 255) continue;
            auto channel = [&](int shift) {
                const uint32_t c = (p >> shift) & 0xFF;
                // Adding half of `a` rounds to nearest: a stored 64 at alpha 128 becomes (16320 +
                // 64) / 128 = 128. The minimum stops a channel spilling into its neighbour.
                return std::min<uint32_t>(255, (c * 255 + a / 2) / a) << shift;
            };
            row[x] = (a << 24) | channel(16) | channel(8) | channel(0);
        }
    }
}

std::string GlibMessage(GError* failure) { return TakeGlibMessage(failure, "librsvg gave no reason"); }

SurfacePtr DecodeSvg(const SpriteInfo& sprite, const std::string& bytes, PictureSize size, std::string* error) {
    GError* failure = nullptr;
    RsvgHandle* handle =
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(bytes.data()), bytes.size(), &failure);
    if (!handle) {
        *error = "not a readable SVG (" + GlibMessage(failure) + ")";
        return nullptr;
    }
    SurfacePtr surface = NewSurface(size, error);
    if (!surface) {
        g_object_unref(handle);
        return nullptr;
    }
    // The document is drawn over these pixels, so whatever it leaves uncovered must start out
    // transparent.
    SDL_memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * surface->h);
    // cairo draws straight into the SDL surface's memory, using its pitch as the stride, so
    // `surface` must outlive `target`. Both formats keep alpha in the top byte of a 32-bit word.
    cairo_surface_t* target = cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
                                                                  CAIRO_FORMAT_ARGB32, size.width, size.height,
                                                                  surface->pitch);
    cairo_t* cr = cairo_create(target);
    // The document at its own size, stretched to the rectangle it fills.
    const double docW = sprite.width > 0 ? sprite.width : size.width;
    const double docH = sprite.height > 0 ? sprite.height : size.height;
    // Each axis has its own scale: a 100x50 document wanted at 200x200 is stretched by 2 across
    // and 4 down.
    cairo_scale(cr, size.width / docW, size.height / docH);
    const RsvgRectangle viewport{0, 0, docW, docH};
    const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &failure);
    cairo_destroy(cr);
    // Pending drawing has to reach the memory before Unpremultiply reads it directly. Everything
    // is released before `drawn` is tested, so failure needs no cleanup of its own.
    cairo_surface_flush(target);
    cairo_surface_destroy(target);
    g_object_unref(handle);
    if (!drawn) {
        *error = "cannot be drawn (" + GlibMessage(failure) + ")";
        return nullptr;
    }
    Unpremultiply(*surface);
    return surface;
}

SurfacePtr DecodePng(const SpriteInfo& sprite, const std::string& bytes, std::string* error) {
    // A size passes when the cap leaves it unchanged: 4096x2048 is exactly the pixel limit, while
    // 4096x2049 is refused before any decoding.
    if (Capped({sprite.width, sprite.height}) != PictureSize{sprite.width, sprite.height}) {
        *error = "is " + std::to_string(sprite.width) + "x" + std::to_string(sprite.height) +
                 " pixels, larger than a picture may be";
        return nullptr;
    }
    SDL_RWops* in = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream to SDL_image, which closes it whether or not decoding works.
    SurfacePtr decoded(in ? IMG_LoadTyped_RW(in, 1, "PNG") : nullptr);
    if (!decoded) {
        *error = "not a readable PNG (" + SdlError() + ")";
        return nullptr;
    }
    SurfacePtr converted(SDL_ConvertSurfaceFormat(decoded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!converted) *error = "cannot be converted (" + SdlError() + ")";
    return converted;
}

}  // namespace

PictureSize PictureDecoder::RasterSize(const SpriteInfo& sprite, PictureSize wanted) {
    if (sprite.format == SpriteInfo::Format::Png) return PictureSize{sprite.width, sprite.height};
    return Capped(wanted);
}

SurfacePtr PictureDecoder::Decode(const SpriteInfo& sprite, PictureSize wanted, std::string* error) {
    // A picture kept in memory (a download) was checked when it came; a file is read with the cap.
    const std::optional<std::string> bytes =
        sprite.bytes ? std::optional<std::string>(*sprite.bytes)
                     : ReadBoundedFile(sprite.file, AssetStore::kMaxSpriteBytes, error);
    if (!bytes) return nullptr;
    // SDL's memory stream takes its length as an int, so this must come before the cast in
    // DecodePng.
    if (bytes->size() > static_cast<size_t>(INT32_MAX)) {
        *error = "is too large";
        return nullptr;
    }
    return sprite.format == SpriteInfo::Format::Svg ? DecodeSvg(sprite, *bytes, RasterSize(sprite, wanted), error)
                                                    : DecodePng(sprite, *bytes, error);
}

}  // namespace engine::sdl
