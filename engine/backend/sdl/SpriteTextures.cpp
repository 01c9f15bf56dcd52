/*
 * Turns named sprites into SDL textures at the pixel size they are drawn. Find looks a name up
 * once and remembers the result with its settings from two optional JSON files beside the picture:
 * a border for slicing and a detail level for cheaper rasterising. Get takes that entry and a
 * size, returns the texture from the shelf if one of that raster size is there, and otherwise goes
 * through Rasterise and Make and shelves the result. A sprite that is missing or fails on the way
 * is drawn as the placeholder made in the constructor.
 */
#include "engine/backend/sdl/SpriteTextures.h"

#include <cmath>

#include "engine/json/BoundedFile.h"
#include "engine/json/ParseJson.h"

namespace engine::sdl {

namespace {

// The most ReadSideFile will read of a side file; both kinds hold a single short setting.
constexpr size_t kMaxSideFileBytes = 4096;

void Fill(SDL_Surface& surface, uint32_t argb) { SDL_FillRect(&surface, nullptr, argb); }

// Whether every pixel of the surface is fully opaque (only 32-bit ARGB surfaces are looked at).
bool Opaque(const SDL_Surface& surface) {
    // False is the cautious answer for a surface that cannot be read directly: it may deny opacity
    // that is there, but does not claim it wrongly.
    if (surface.format->format != SDL_PIXELFORMAT_ARGB8888 || SDL_MUSTLOCK(&surface)) return false;
    for (int y = 0; y < surface.h; ++y) {
        // The pitch is in bytes and may exceed the width times four, so the row is found in bytes
        // before the cast to pixels.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface.pixels) + y * surface.pitch);
        for (int x = 0; x < surface.w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}

// A light panel with a darker frame and a cross: clearly "no picture here", calm enough not to alarm.
SurfacePtr PlaceholderPixels() {
    constexpr int kSide = 96, kFrame = 4;
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, kSide, kSide, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!s) return s;
    Fill(*s, 0xFF9AA0A6);
    const SDL_Rect inner{kFrame, kFrame, kSide - 2 * kFrame, kSide - 2 * kFrame};
    SDL_FillRect(s.get(), &inner, 0xFFE3E6EA);
    // Each row paints three pixels of one diagonal and their mirror image. In row 4, j runs over
    // 3, 4 and 5: 3 lies in the frame and is skipped, while 4 and 5 are painted along with 91 and
    // 90.
    for (int i = kFrame; i < kSide - kFrame; ++i)
        for (int d = -1; d <= 1; ++d) {
            const int j = i + d;
            // This one check covers the mirrored pixel too: j from 4 to 91 mirrors to 91 down to
            // 4.
            if (j < kFrame || j >= kSide - kFrame) continue;
            auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + i * s->pitch);
            row[j] = 0xFFB4BAC1;
            row[kSide - 1 - j] = 0xFFB4BAC1;
        }
    return s;
}

}  // namespace

// Both built-in textures are made up front, since Get hands out the placeholder without a further
// check. A failure is reported and construction goes on.
SpriteTextures::SpriteTextures(SDL_Renderer* renderer, const ResourceStore& resources, LineSink report)
    : renderer_(renderer), resources_(resources), report_(std::move(report)) {
    SurfacePtr white(SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888));
    if (white) {
        Fill(*white, 0xFFFFFFFF);
        white_ = Make(*white, whiteTexture_);
    }
    if (SurfacePtr pixels = PlaceholderPixels()) placeholder_ = Make(*pixels, placeholderTexture_);
    if (!white_.texture || !placeholder_.texture) Say(report_, "renderer: cannot make its own textures (" + SdlError() + ")");
}

// The caller's handle owns the texture; the returned value only borrows the pointer and is good as
// long as that owner lives. On failure the handle is left empty and the result has a null texture.
SpriteTextures::Texture SpriteTextures::Make(SDL_Surface& surface, TexturePtr& keep) {
    keep.reset(SDL_CreateTextureFromSurface(renderer_, &surface));
    if (!keep) return {};
    SDL_SetTextureBlendMode(keep.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(keep.get(), SDL_ScaleModeLinear);
    return Texture{keep.get(), surface.w, surface.h, Opaque(surface)};
}

SpriteTextures::Sprite& SpriteTextures::Find(std::string_view name) {
    // Sprites that were not found are remembered too, so asking again each frame neither searches
    // nor reports again.
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    Sprite sprite;
    sprite.info = resources_.FindSprite(name);  // the store reports a missing or unreadable file itself
    // A damaged picture will not be drawn, so its side files are not read.
    if (sprite.info && sprite.info->damaged) sprite.broken = true;
    if (sprite.info && !sprite.broken) {
        sprite.border = ReadBorder(*sprite.info);
        sprite.detail = ReadSmoothness(*sprite.info);
    }
    return sprites_.emplace(std::string(name), sprite).first->second;
}

// An empty result has two meanings, told apart by `why`: untouched when there is no such file,
// which is normal, and filled in when the file exists but cannot be used. Callers must pass it in
// empty.
std::optional<nlohmann::json> SpriteTextures::ReadSideFile(const SpriteInfo& info, const char* extension,
                                                          std::string* why) {
    std::filesystem::path file = info.file;
    // The whole extension is swapped: panel.svg is paired with panel.slice.json.
    file.replace_extension(extension);
    std::error_code ec;
    if (!std::filesystem::exists(file, ec)) return std::nullopt;
    std::string error;
    const std::optional<std::string> text = ReadBoundedFile(file, kMaxSideFileBytes, &error);
    if (!text) {
        *why = file.filename().string() + " " + error;
        return std::nullopt;
    }
    std::optional<nlohmann::json> doc = ParseJson(*text, 4, &error);
    if (!doc || !doc->is_object()) {
        *why = file.filename().string() + " is not a JSON object" + (doc ? "" : " (" + error + ")");
        return std::nullopt;
    }
    return doc;
}

std::optional<std::array<float, 4>> SpriteTextures::ReadBorder(const SpriteInfo& info) {
    std::string why;
    const std::optional<nlohmann::json> doc = ReadSideFile(info, ".slice.json", &why);
    auto fail = [&](const std::string& reason) -> std::optional<std::array<float, 4>> {
        Say(report_, "sprite " + info.name + ": " + reason + "; the sprite stretches whole");
        return std::nullopt;
    };
    // No side file means an ordinary sprite and is not worth a report.
    if (!doc) return why.empty() ? std::nullopt : fail(why);
    const std::string file = std::filesystem::path(info.file).replace_extension(".slice.json").filename().string();
    const nlohmann::json* border = doc->contains("border") ? &(*doc)["border"] : nullptr;
    if (!border || !border->is_array() || border->size() != 4)
        return fail(file + " needs \"border\": [left, top, right, bottom]");
    std::array<float, 4> out{};
    for (size_t i = 0; i < 4; ++i) {
        const nlohmann::json& v = (*border)[i];
        // The type is tested first because get<double> throws on a value that is not a number.
        if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
            return fail(file + " has a border that is not a number of pixels, 0 or more");
        out[i] = v.get<float>();
    }
    // Opposite edges are checked together, in the sprite's own pixels: on a sprite 100 wide, left
    // 60 and right 50 are refused, while 50 and 50 pass and leave no middle.
    if (out[0] + out[2] > static_cast<float>(info.width) || out[1] + out[3] > static_cast<float>(info.height))
        return fail(file + " has borders wider than the sprite");
    return out;
}

// Returns the divisor Rasterise applies to the raster size; 1 means full detail and is the answer
// for a missing or unusable file.
int SpriteTextures::ReadSmoothness(const SpriteInfo& info) {
    std::string why;
    const std::optional<nlohmann::json> doc = ReadSideFile(info, ".raster.json", &why);
    if (!doc) {
        if (!why.empty()) Say(report_, "sprite " + info.name + ": " + why + "; it is rasterised in full");
        return 1;
    }
    const nlohmann::json* detail = doc->contains("detail") ? &(*doc)["detail"] : nullptr;
    // Fractional notation such as 4.0 is refused. The range is checked in 64 bits, so the later
    // cast to int cannot cut the value.
    if (!detail || !detail->is_number_integer() || detail->get<int64_t>() < 1 || detail->get<int64_t>() > kMaxDetail) {
        Say(report_, "sprite " + info.name + ": " +
                         std::filesystem::path(info.file).replace_extension(".raster.json").filename().string() +
                         " needs \"detail\": a whole number of pixels from 1 to " +
                         std::to_string(kMaxDetail) + "; it is rasterised in full");
        return 1;
    }
    return static_cast<int>(detail->get<int64_t>());
}

SurfacePtr SpriteTextures::Rasterise(const Sprite& sprite, PictureSize raster, std::string* error) {
    // Only vector pictures gain from a coarse pass, so other formats ignore the detail setting.
    if (sprite.detail <= 1 || sprite.info->format != SpriteInfo::Format::Svg)
        return PictureDecoder::Decode(*sprite.info, raster, error);
    // Nothing in it is finer than `detail` pixels: drawn that much smaller and smoothed up to size, once.
    const PictureSize coarse{std::max(1, raster.width / sprite.detail), std::max(1, raster.height / sprite.detail)};
    SurfacePtr small = PictureDecoder::Decode(*sprite.info, coarse, error);
    if (!small) return small;
    SurfacePtr full(SDL_CreateRGBSurfaceWithFormat(0, raster.width, raster.height, 32, SDL_PIXELFORMAT_ARGB8888));
    // SDL's linear stretch works on 32-bit surfaces of one format, so the decoder's surface has to
    // match the one created here.
    if (!full || SDL_SoftStretchLinear(small.get(), nullptr, full.get(), nullptr) != 0) {
        *error = "cannot be smoothed up to size (" + SdlError() + ")";
        return nullptr;
    }
    return full;
}

// `sprite` must be the entry Find gave for `name`: the name goes into the shelf key, the entry
// supplies the picture.
SpriteTextures::Texture SpriteTextures::Get(std::string_view name, Sprite& sprite, PictureSize size) {
    if (!sprite.info || sprite.broken) return placeholder_;
    const PictureSize raster = PictureDecoder::RasterSize(*sprite.info, size);
    // The key holds the raster size, not the requested one, so requests that RasterSize maps to
    // the same raster share a texture. A view suffices for the search; the name is copied only
    // when a new texture is shelved.
    const SpriteKeyView key{name, raster.width, raster.height};
    if (const auto* entry = shelf_.Find(key))
        return Texture{entry->texture.get(), entry->width, entry->height, entry->opaque};
    std::string error;
    SurfacePtr pixels = Rasterise(sprite, raster, &error);
    TexturePtr texture;
    Texture made;
    if (pixels) {
        made = Make(*pixels, texture);
        if (!made.texture) error = "cannot become a texture (" + SdlError() + ")";
    }
    if (!made.texture) {
        Say(report_, "sprite " + std::string(name) + " (" + sprite.info->file.filename().string() + ") " + error +
                         "; a placeholder is drawn");
        // The mark covers the whole sprite, not just this size: later calls return the placeholder
        // at the top, without another attempt or another report.
        sprite.broken = true;
        return placeholder_;
    }
    // The shelf takes over ownership here, and `made` goes on pointing at the same texture.
    shelf_.Put(SpriteKey{std::string(name), raster.width, raster.height}, std::move(texture), made.width, made.height,
               made.opaque);
    return made;
}

}  // namespace engine::sdl
