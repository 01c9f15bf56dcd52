/*
 * Reads a colour from JSON in either of two forms, a hex string or an array of numbers. Both fill
 * a local array first and assign `out` at the end, so a failed read leaves the caller's colour as
 * it was.
 */
#include "engine/ui/Color.h"

#include <string>

namespace engine {

namespace {

// The digit's value 0..15, or -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool ParseHex(const std::string& text, Color& out) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') return false;
    // Alpha stays 1 when the text has no fourth pair.
    float channels[4] = {1, 1, 1, 1};
    // One round per pair of digits: 7 characters give i = 0..2, 9 give i = 0..3. "80" becomes 128
    // / 255, about 0.502.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int high = HexDigit(text[1 + i * 2]);
        const int low = HexDigit(text[2 + i * 2]);
        if (high < 0 || low < 0) return false;
        channels[i] = static_cast<float>(high * 16 + low) / 255.0f;
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace

bool CustomCodec<Color>::Read(const nlohmann::json& in, Color& out, const ConvertContext&, ConvertError& error) const {
    if (in.is_string()) {
        if (ParseHex(in.get_ref<const std::string&>(), out)) return true;
        return error.Fail("expected a colour \"#rrggbb\" or \"#rrggbbaa\", got " + Describe(in));
    }
    if (!in.is_array() || (in.size() != 3 && in.size() != 4))
        return error.Fail("expected a colour [r, g, b], [r, g, b, a] or \"#rrggbb\", got " + std::string(JsonKind(in)));
    float channels[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < in.size(); ++i) {
        const nlohmann::json& v = in[i];
        // Written as a negated range test so that NaN, which fails both comparisons, is refused
        // too.
        if (!v.is_number() || !(v.get<double>() >= 0 && v.get<double>() <= 1)) {
            // Adds the index to the error's place, so the message points at the channel, such as
            // [2] for blue.
            error.where += "[" + std::to_string(i) + "]";
            return error.Fail("expected number in 0..1, got " + Describe(v));
        }
        channels[i] = v.get<float>();
    }
    out = Color{channels[0], channels[1], channels[2], channels[3]};
    return true;
}

}  // namespace engine
