/*
 * Composes a nine-piece panel once into a texture of its own, so later draws can copy one texture
 * in place of the pieces. Get returns the stored panel for the same sprite, source size and cut,
 * or builds it by pointing the renderer at a new texture and then back at the old target. An empty
 * result means there is no composed panel to use.
 */
#include "engine/backend/sdl/PanelTextures.h"

namespace engine::sdl {

SpriteTextures::Texture PanelTextures::Get(std::string_view sprite, const SpriteTextures::Texture& source,
                                           const PanelCut& cut) {
    const PanelKeyView key{sprite, source.width, source.height, cut.columns, cut.rows};
    if (const auto* entry = shelf_.Find(key)) return {entry->texture.get(), entry->width, entry->height};
    const int width = cut.columns[0] + cut.columns[1] + cut.columns[2];
    const int height = cut.rows[0] + cut.rows[1] + cut.rows[2];
    // Checked after the lookup, so panels made before a failure are still handed out.
    if (width <= 0 || height <= 0 || failed_) return {};
    TexturePtr panel(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    SDL_Texture* const screen = SDL_GetRenderTarget(renderer_);
    if (!panel || SDL_SetRenderTarget(renderer_, panel.get()) != 0) {
        // Drawing piece by piece still works, only slower: said once.
        Say(report_, "renderer: cannot compose panels (" + SdlError() + "); they are drawn piece by piece");
        failed_ = true;
        return {};
    }
    // The pieces do not overlap, so each is copied as it is, its alpha kept for the copy onto the screen.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // A new target texture has undefined contents, and places where a piece is skipped must stay
    // see-through.
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(source.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(source.texture, 255);
    int y = 0;
    for (int j = 0; j < 3; ++j) {
        int x = 0;
        for (int i = 0; i < 3; ++i) {
            // At least one texel each way, so a thin piece does not round to nothing: 0.3 wide
            // becomes 1.
            const SDL_Rect texels{static_cast<int>(cut.u[i]), static_cast<int>(cut.v[j]),
                                  std::max(1, static_cast<int>(std::lround(cut.u[i + 1] - cut.u[i]))),
                                  std::max(1, static_cast<int>(std::lround(cut.v[j + 1] - cut.v[j])))};
            const SDL_Rect to{x, y, cut.columns[i], cut.rows[j]};
            if (to.w > 0 && to.h > 0 && cut.u[i + 1] > cut.u[i] && cut.v[j + 1] > cut.v[j])
                SDL_RenderCopy(renderer_, source.texture, &texels, &to);
            // Moves on even when the piece was skipped, so the others keep their places.
            x += cut.columns[i];
        }
        y += cut.rows[j];
    }
    SDL_SetTextureBlendMode(source.texture, SDL_BLENDMODE_BLEND);
    SDL_SetRenderTarget(renderer_, screen);
    SDL_SetTextureBlendMode(panel.get(), SDL_BLENDMODE_BLEND);
    // Taken before the move into the shelf, after which panel may no longer hold it.
    SDL_Texture* made = panel.get();
    shelf_.Put(PanelKey{std::string(sprite), source.width, source.height, cut.columns, cut.rows}, std::move(panel),
               width, height);
    return {made, width, height};
}

}  // namespace engine::sdl
