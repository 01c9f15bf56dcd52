#pragma once
// A colour with opacity, each channel 0..1. Converts to JSON as [r, g, b, a]; reads [r, g, b], [r, g, b, a],
// "#rrggbb" or "#rrggbbaa".
#include <nlohmann/json.hpp>

#include "engine/reflect/Codec.h"

namespace engine {

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(const Color&, const Color&) = default;
};

template <>
struct CustomCodec<Color> {
    static constexpr bool kCustom = true;
    explicit CustomCodec(TypeSlots&) {}
    nlohmann::json Write(const Color& c) const { return nlohmann::json::array({c.r, c.g, c.b, c.a}); }
    bool Read(const nlohmann::json& in, Color& out, const ConvertContext&, ConvertError& error) const;
};

}  // namespace engine
