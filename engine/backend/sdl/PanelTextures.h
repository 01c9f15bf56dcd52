#pragma once
// Nine-slice panels composed once at the size they are drawn. SDL's software renderer stretches a texture through a
// temporary surface on every copy, so a panel drawn as nine pieces, five of them stretched, cost more each frame
// than the rest of a round together. The composed texture holds the same pixels the pieces would have drawn; it is
// copied whole and unscaled (tinted and faded at that copy), and kept while it is used.
#include <array>
#include <string>
#include <string_view>
#include <tuple>

#include "engine/log/LineSink.h"
#include "engine/backend/sdl/SpriteTextures.h"
#include "engine/backend/sdl/TextureShelf.h"

namespace engine::sdl {

// Where a panel's texture is cut and how large each piece is drawn: texel edges `u` and `v` (left to right, top to
// bottom, four each), and the whole pixels of the three columns and three rows on screen.
struct PanelCut {
    std::array<float, 4> u{}, v{};
    std::array<int, 3> columns{}, rows{};
};

struct PanelKey {
    std::string sprite;
    int textureWidth = 0, textureHeight = 0;
    std::array<int, 3> columns{}, rows{};
};
struct PanelKeyView {
    std::string_view sprite;
    int textureWidth = 0, textureHeight = 0;
    std::array<int, 3> columns{}, rows{};
};
inline auto Tie(const PanelKey& k) {
    return std::tuple<std::string_view, int, int, const std::array<int, 3>&, const std::array<int, 3>&>(
        k.sprite, k.textureWidth, k.textureHeight, k.columns, k.rows);
}
inline auto Tie(const PanelKeyView& k) {
    return std::tuple<std::string_view, int, int, const std::array<int, 3>&, const std::array<int, 3>&>(
        k.sprite, k.textureWidth, k.textureHeight, k.columns, k.rows);
}

class PanelTextures {
public:
    static constexpr size_t kBudgetBytes = 64u << 20;

    PanelTextures(SDL_Renderer* renderer, LineSink report) : renderer_(renderer), report_(std::move(report)) {}

    // The panel of `sprite` (whose texture is `source`) composed as `cut` says; no texture when it cannot be made
    // (reported once), and the caller draws the pieces itself.
    SpriteTextures::Texture Get(std::string_view sprite, const SpriteTextures::Texture& source, const PanelCut& cut);
    void EndFrame() { shelf_.EndFrame(); }

private:
    SDL_Renderer* renderer_;
    LineSink report_;
    TextureShelf<PanelKey> shelf_{kBudgetBytes};
    bool failed_ = false;
};

}  // namespace engine::sdl
