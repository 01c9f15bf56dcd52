#include "engine/text/BidiLine.h"

#include <fribidi.h>

#include <climits>

namespace engine::bidi {
namespace {

// FriBidi leaves this zero-width filler where a lam-alef pair became one ligature; it must not reach the renderer,
// which would draw it as a gap or a box.
constexpr char32_t kLigatureFiller = 0xFEFF;

}  // namespace

bool EndsLine(char32_t c) { return fribidi_get_bidi_type(c) == FRIBIDI_TYPE_BS; }

std::optional<std::u32string> ShapeLine(std::u32string_view logical, std::optional<Direction>& direction) {
    if (logical.empty()) return std::u32string();
    if (logical.size() > static_cast<size_t>(INT_MAX)) return std::nullopt;
    // A line without a letter of either direction keeps the one before it, as the lines of one paragraph would.
    FriBidiParType base = !direction                     ? FRIBIDI_PAR_ON
                          : *direction == Direction::Rtl ? FRIBIDI_PAR_WRTL
                                                         : FRIBIDI_PAR_WLTR;
    std::u32string visual(logical.size(), U'\0');
    static_assert(sizeof(FriBidiChar) == sizeof(char32_t));
    if (fribidi_log2vis(reinterpret_cast<const FriBidiChar*>(logical.data()),
                        static_cast<FriBidiStrIndex>(logical.size()), &base,
                        reinterpret_cast<FriBidiChar*>(visual.data()), nullptr, nullptr, nullptr) == 0)
        return std::nullopt;
    direction = FRIBIDI_IS_RTL(base) ? Direction::Rtl : Direction::Ltr;
    std::erase(visual, kLigatureFiller);
    return visual;
}

}  // namespace engine::bidi
