/*
 * Reads a vector from a two-number JSON array, writing the result only once both numbers pass.
 */
#include "engine/ui/Vec2.h"

#include <cmath>
#include <limits>

namespace engine {

bool CustomCodec<Vec2>::Read(const nlohmann::json& in, Vec2& out, const ConvertContext&, ConvertError& error) const {
    auto fits = [](const nlohmann::json& v) {
        // Compared as double, before narrowing: 1e39 is refused here instead of overflowing a
        // float.
        return v.is_number() && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
    };
    if (!in.is_array() || in.size() != 2 || !fits(in[0]) || !fits(in[1]))
        return error.Fail("expected [x, y] of numbers, got " + std::string(JsonKind(in)));
    out = Vec2{in[0].get<float>(), in[1].get<float>()};
    return true;
}

}  // namespace engine
