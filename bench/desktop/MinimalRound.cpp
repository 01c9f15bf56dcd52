/*
 * Does its costly work once, in the constructor: SVGs are rasterised and text lines shaped into
 * textures on a borrowed renderer. Each frame then only clears, fills one rectangle, copies those
 * textures and presents. A failure is recorded as text rather than thrown, so the caller has to
 * look at error() before the first Draw, which indexes twenty text textures without checking.
 */
#include "bench/desktop/MinimalRound.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <fstream>
#include <sstream>

namespace bench {

namespace {

// The length is tied to the constructor's count check and to the loop in Draw, so all three change
// together.
const char* const kLines[20] = {"قطة", "كلب", "شمس", "قمر", "بيت", "سمكة", "تفاحة", "موز", "كتاب", "قلم",
                                "أحسنت!", "انتهى الوقت", "المستوى", "٢٥٠", "اكتب اسم الصورة", "ممتاز", "نجمة",
                                "شجرة", "سيارة", "طائرة"};

// Its 180 x 130 size matches both the raster made from it and the cell in Draw, so at a width of
// 1080 it is copied unscaled.
constexpr const char* kKeyCap =
    "<svg xmlns='http://www.w3.org/2000/svg' width='180' height='130'>"
    "<rect x='4' y='8' width='172' height='118' rx='22' fill='#000' fill-opacity='0.2'/>"
    "<rect x='4' y='2' width='172' height='118' rx='22' fill='#ffffff'/></svg>";

}  // namespace

// The early return without a font still leaves a constructed object, so the destructor runs and
// frees the two pictures already made.
MinimalRound::MinimalRound(SDL_Renderer* renderer) : renderer_(renderer) {
    std::ifstream in(std::string(KALIMOR_SOURCE_ASSETS) + "/pictures/bear.svg");
    std::stringstream picture;
    picture << in.rdbuf();
    picture_ = Svg(picture.str(), 600, 600);
    key_ = Svg(kKeyCap, 180, 130);
    font_ = TTF_OpenFont("/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf", 72);
    if (!font_) {
        error_ = std::string("no font: ") + TTF_GetError();
        return;
    }
    TTF_SetFontDirection(font_, TTF_DIRECTION_RTL);
    TTF_SetFontScriptName(font_, "Arab");
    for (const char* line : kLines) {
        // White glyphs let the colour modulation in Draw yield exactly the tint it sets, since
        // modulation multiplies.
        SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font_, line, SDL_Color{255, 255, 255, 255});
        // A skipped line leaves texts_ short of 20, which the check after the loop turns into an
        // error.
        if (!glyphs) continue;
        texts_.push_back(SDL_CreateTextureFromSurface(renderer_, glyphs));
        SDL_FreeSurface(glyphs);
    }
    if (!picture_ || !key_ || texts_.size() != 20) error_ = "the screen could not be made whole";
}

MinimalRound::~MinimalRound() {
    for (SDL_Texture* t : texts_) SDL_DestroyTexture(t);
    if (picture_) SDL_DestroyTexture(picture_);
    if (key_) SDL_DestroyTexture(key_);
    if (font_) TTF_CloseFont(font_);
}

SDL_Texture* MinimalRound::Svg(const std::string& svg, int width, int height) {
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr);
    if (!handle) return nullptr;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_memset(surface->pixels, 0, static_cast<size_t>(surface->pitch) * height);
    // Cairo draws straight into the SDL surface's pixels, using its pitch as stride, so the
    // surface must outlive this target.
    cairo_surface_t* target = cairo_image_surface_create_for_data(static_cast<unsigned char*>(surface->pixels),
                                                                  CAIRO_FORMAT_ARGB32, width, height, surface->pitch);
    cairo_t* cr = cairo_create(target);
    const RsvgRectangle viewport{0, 0, static_cast<double>(width), static_cast<double>(height)};
    rsvg_handle_render_document(handle, cr, &viewport, nullptr);
    cairo_destroy(cr);
    cairo_surface_destroy(target);
    g_object_unref(handle);
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    SDL_FreeSurface(surface);
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void MinimalRound::Draw(int width, int height) {
    // Layout is in units of a 1080-wide screen: at 540 pixels k is 0.5 and the 600-unit picture
    // covers 300.
    const float k = static_cast<float>(width) / 1080.0f;
    SDL_SetRenderDrawColor(renderer_, 0x1f, 0x3b, 0x57, 0xff);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawColor(renderer_, 0xe8, 0xf0, 0xf7, 0xff);
    const SDL_FRect board{0, 160 * k, static_cast<float>(width), static_cast<float>(height) - 160 * k};
    SDL_RenderFillRectF(renderer_, &board);
    const SDL_FRect picture{240 * k, 260 * k, 600 * k, 600 * k};
    SDL_RenderCopyF(renderer_, picture_, nullptr, &picture);
    for (int i = 0; i < 20; ++i) {
        // Five columns by four rows: i = 7 gives row 1, column 2, so its cap starts at (450, 1160)
        // before scaling.
        const int row = i / 5, column = i % 5;
        const SDL_FRect cap{(50 + column * 200) * k, (1000 + row * 160) * k, 180 * k, 130 * k};
        SDL_RenderCopyF(renderer_, key_, nullptr, &cap);
        int tw = 0, th = 0;
        SDL_QueryTexture(texts_[static_cast<size_t>(i)], nullptr, nullptr, &tw, &th);
        const SDL_FRect text{cap.x + (cap.w - tw * k) / 2, cap.y + (cap.h - th * k) / 2, tw * k, th * k};
        SDL_SetTextureColorMod(texts_[static_cast<size_t>(i)], 0x1f, 0x3b, 0x57);
        SDL_RenderCopyF(renderer_, texts_[static_cast<size_t>(i)], nullptr, &text);
    }
    SDL_RenderPresent(renderer_);
}

}  // namespace bench
