/*
 * Decodes the UTF-8 text, cuts it into lines, has bidi::ShapeLine lay out each one and appends the
 * result as UTF-8. One direction value runs through all the lines, so a line without strong
 * letters takes the direction of the line before; they must therefore be shaped from top to
 * bottom.
 */
#include "engine/text/ArabicShaper.h"

#include "engine/text/BidiLine.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

bool IsArabicMark(char32_t c) {
    return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 ||
           (c >= 0x06D6 && c <= 0x06ED);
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
    std::string out;
    out.reserve(logical.size() + logical.size() / 2);
    std::optional<bidi::Direction> direction;
    std::u32string line;
    auto flush = [&]() {
        const std::optional<std::u32string> visual = bidi::ShapeLine(line, direction);
        if (!visual) return false;
        for (char32_t c : *visual) utf8::Append(out, c);
        line.clear();
        return true;
    };
    bool shaped = true;
    for (char32_t c : *codePoints) {
        if (bidi::EndsLine(c)) {
            if (!(shaped = flush())) break;
            utf8::Append(out, c);
            continue;
        }
        if (options.hideDiacritics && IsArabicMark(c)) continue;
        // Replaced before shaping, so the bidirectional algorithm already sees the new digit: '7'
        // becomes 0x0660 + 7 = U+0667.
        if (options.arabicIndicDigits && c >= U'0' && c <= U'9') c = 0x0660 + (c - U'0');
        line.push_back(c);
    }
    // The last line has no separator after it and is flushed here, unless an earlier flush failed.
    if (!shaped || !flush()) {
        if (error) *error = "cannot shape text: the bidirectional algorithm failed";
        return std::nullopt;
    }
    return out;
}

}  // namespace engine
