#include "engine/text/ArabicShaper.h"

#include <fribidi.h>

#include <climits>
#include <vector>

#include "engine/text/Utf8.h"

namespace engine {
namespace {

// FriBidi leaves this zero-width filler where a lam-alef pair became one ligature; it must not reach the renderer,
// which would draw it as a gap or a box.
constexpr char32_t kLigatureFiller = 0xFEFF;

bool IsArabicMark(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06ED);
}

// One line through the bidirectional algorithm with Arabic joining and ligatures. `direction` comes in as the
// requested base direction and goes out as the resolved one.
bool ShapeLine(const std::vector<FriBidiChar>& line, FriBidiParType& direction, std::string& out) {
    if (line.empty()) return true;
    std::vector<FriBidiChar> visual(line.size());
    if (fribidi_log2vis(line.data(), static_cast<FriBidiStrIndex>(line.size()), &direction, visual.data(), nullptr,
                        nullptr, nullptr) == 0)
        return false;
    for (FriBidiChar c : visual)
        if (c != kLigatureFiller) utf8::Append(out, c);
    return true;
}

}  // namespace

std::optional<std::string> ShapeArabic(std::string_view logical, const ArabicShapeOptions& options,
                                       std::string* error) {
    std::string why;
    const std::optional<std::u32string> codePoints = utf8::Decode(logical, &why);
    if (!codePoints) {
        if (error) *error = "cannot shape text: " + why;
        return std::nullopt;
    }
    if (codePoints->size() > static_cast<size_t>(INT_MAX)) {
        if (error) *error = "cannot shape text: it is too long";
        return std::nullopt;
    }

    std::string out;
    out.reserve(logical.size() + logical.size() / 2);
    // The first line finds its own direction; a later line without a letter of either direction keeps the one
    // before it, as the lines of one paragraph would.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    std::vector<FriBidiChar> line;
    auto flush = [&]() {
        if (!ShapeLine(line, direction, out)) return false;
        if (!line.empty()) direction = FRIBIDI_IS_RTL(direction) ? FRIBIDI_PAR_WRTL : FRIBIDI_PAR_WLTR;
        line.clear();
        return true;
    };
    bool shaped = true;
    for (FriBidiChar c : *codePoints) {
        if (c == U'\n') {
            if (!(shaped = flush())) break;
            out += '\n';
            continue;
        }
        if (options.hideDiacritics && IsArabicMark(c)) continue;
        if (options.arabicIndicDigits && c >= U'0' && c <= U'9') c = 0x0660 + (c - U'0');
        line.push_back(c);
    }
    if (!shaped || !flush()) {
        if (error) *error = "cannot shape text: the bidirectional algorithm failed";
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
