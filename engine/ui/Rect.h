#pragma once
// An axis-aligned rectangle in screen pixels (origin top left, y down) or canvas units.
#include "engine/ui/Vec2.h"

namespace engine {

struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    float right() const { return x + width; }
    float bottom() const { return y + height; }
    // Half-open, so two rectangles that share an edge never both hold a point.
    bool Contains(Vec2 p) const { return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace engine
