#pragma once
// The textures images are drawn with: each sprite rasterised at the size it is drawn (a PNG as it is), a white
// texel for plain rectangles, and a neutral placeholder for a sprite that cannot be drawn (a missing name, a file
// that fails to decode), so a round stays playable with a broken picture. Each failure is reported once.
//
// A sprite may be drawn as a nine-slice panel: a file "name.slice.json" beside "name.svg" holding
// {"border": [left, top, right, bottom]} in the sprite's own pixels keeps those edges at their size while the middle
// stretches. A file "name.raster.json" holding {"detail": N} says nothing in the picture is finer than N pixels (a
// backdrop of soft gradients): it is rasterised N times smaller and smoothed up to size, which for a full-screen
// backdrop saves most of the game's start-up.
#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>

#include <nlohmann/json.hpp>

#include "engine/backend/ResourceStore.h"
#include "engine/backend/sdl/PictureDecoder.h"
#include "engine/log/LineSink.h"
#include "engine/backend/sdl/TextureShelf.h"

namespace engine::sdl {

struct SpriteKey {
    std::string name;
    int width = 0, height = 0;
};
struct SpriteKeyView {
    std::string_view name;
    int width = 0, height = 0;
};
inline auto Tie(const SpriteKey& k) { return std::tuple<std::string_view, int, int>(k.name, k.width, k.height); }
inline auto Tie(const SpriteKeyView& k) { return std::tuple<std::string_view, int, int>(k.name, k.width, k.height); }

class SpriteTextures {
public:
    // Textures kept past this many bytes are let go, least recently used first.
    static constexpr size_t kBudgetBytes = 160u << 20;

    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool opaque = false;  // no pixel lets anything through (a backdrop): it needs no blending
    };
    // What is known of a sprite by name: its file (null when there is none usable) and its nine-slice border.
    struct Sprite {
        const SpriteInfo* info = nullptr;
        std::optional<std::array<float, 4>> border;
        bool broken = false;  // its file failed to decode once: the placeholder from then on
        int detail = 1;       // its finest detail in pixels (name.raster.json)
    };
    static constexpr int kMaxDetail = 16;

    SpriteTextures(SDL_Renderer* renderer, const ResourceStore& resources, LineSink report);

    Sprite& Find(std::string_view name);
    // The sprite's texture rasterised for `size` pixels; the placeholder when it cannot be drawn.
    Texture Get(std::string_view name, Sprite& sprite, PictureSize size);
    Texture White() const { return white_; }
    Texture Placeholder() const { return placeholder_; }

    void EndFrame() { shelf_.EndFrame(); }
    const TextureShelf<SpriteKey>& shelf() const { return shelf_; }

private:
    // A side file "name<extension>" as a JSON object; none (with *why empty) when there is no such file, none with
    // the reason in *why when it cannot be read.
    static std::optional<nlohmann::json> ReadSideFile(const SpriteInfo& info, const char* extension, std::string* why);
    std::optional<std::array<float, 4>> ReadBorder(const SpriteInfo& info);
    int ReadSmoothness(const SpriteInfo& info);
    static SurfacePtr Rasterise(const Sprite& sprite, PictureSize raster, std::string* error);
    Texture Make(SDL_Surface& surface, TexturePtr& keep);

    SDL_Renderer* renderer_;
    const ResourceStore& resources_;
    LineSink report_;
    std::map<std::string, Sprite, std::less<>> sprites_;
    TextureShelf<SpriteKey> shelf_{kBudgetBytes};
    TexturePtr whiteTexture_, placeholderTexture_;
    Texture white_, placeholder_;
};

}  // namespace engine::sdl
