/*
 * Turns a font name and a pixel size into the list of open fonts to try for its text. Chain
 * answers from its cache or builds a list by calling Open for the name and then for each fallback.
 * The lists hold bare pointers to fonts owned by the map of open ones, so the two caches are
 * emptied together.
 */
#include "engine/backend/sdl/FontShelf.h"

#include <algorithm>

namespace engine::sdl {

FontShelf::FontShelf(const ResourceStore& resources, LineSink report)
    : resources_(resources), report_(std::move(report)) {
    if (!ttf_.ok()) Say(report_, "text: SDL2_ttf cannot start (" + ttf_.error() + "); no text is drawn");
}

TTF_Font* FontShelf::Open(std::string_view name, int pixels) {
    const FontInfo* info = resources_.FindFont(name);
    if (!info) {
        // The emplace succeeds only for a new name, so a missing font is reported once and not at
        // each size.
        if (reported_.emplace(name).second) Say(report_, "font " + std::string(name) + " is not installed; another font draws its text");
        return nullptr;
    }
    const std::string file = info->file.string();
    if (auto it = open_.find(std::tuple<std::string_view, int>(file, pixels)); it != open_.end())
        return it->second.get();
    // Points at 72 dots per inch are pixels.
    FontPtr font(TTF_OpenFont(file.c_str(), pixels));
    if (!font) {
        if (reported_.emplace(file).second)
            Say(report_, "font " + std::string(name) + " (" + file + ") cannot be opened (" + SdlError() +
                             "); another font draws its text");
        return nullptr;
    }
    TTF_SetFontHinting(font.get(), TTF_HINTING_LIGHT);
    return open_.emplace(Key{file, pixels}, std::move(font)).first->second.get();
}

const std::vector<TTF_Font*>& FontShelf::Chain(std::string_view name, int pixels) {
    static const std::vector<TTF_Font*> kNone;
    if (!ttf_.ok()) return kNone;
    pixels = std::clamp(pixels, 1, kMaxPixels);
    if (auto it = chains_.find(std::tuple<std::string_view, int>(name, pixels)); it != chains_.end()) return it->second;
    // Checked before a list is built, so clearing cannot break one half made. A list adds at most
    // four fonts: 47 open can become 51.
    if (open_.size() >= kMaxOpen) {
        chains_.clear();
        open_.clear();
    }
    std::vector<TTF_Font*> chain;
    auto add = [&](std::string_view n) {
        // NotoSans asked for by name turns up again as a fallback; the same pointer is skipped.
        if (TTF_Font* font = Open(n, pixels); font && std::find(chain.begin(), chain.end(), font) == chain.end())
            chain.push_back(font);
    };
    add(name);
    for (std::string_view fallback : kFallbacks) add(fallback);
    return chains_.emplace(Key{std::string(name), pixels}, std::move(chain)).first->second;
}

}  // namespace engine::sdl
