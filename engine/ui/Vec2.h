#pragma once
// A two-component vector for layout: anchors, pivots, positions and sizes. Converts to and from JSON as [x, y].
#include <nlohmann/json.hpp>

#include "engine/reflect/Codec.h"

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend bool operator==(const Vec2&, const Vec2&) = default;
};

template <>
struct CustomCodec<Vec2> {
    static constexpr bool kCustom = true;
    explicit CustomCodec(TypeSlots&) {}
    nlohmann::json Write(const Vec2& v) const { return nlohmann::json::array({v.x, v.y}); }
    bool Read(const nlohmann::json& in, Vec2& out, const ConvertContext&, ConvertError& error) const;
};

}  // namespace engine
