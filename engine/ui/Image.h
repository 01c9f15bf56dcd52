#pragma once
// A picture filling its rectangle: a sprite by name, tinted by a colour, drawn up to a fill fraction (0..1) the way its
// fill method says: a horizontal bar grows from the left edge, a vertical one from the bottom, a radial one clockwise
// from the top, as timers are drawn. A pointer target unless told otherwise, so an image over a button takes its
// clicks.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace engine {

class Registry;

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial };

class Image final : public Component {
public:
    static constexpr std::string_view kTypeName = "Image";

    std::string sprite;  // a sprite's name; empty draws the plain colour
    Color color;
    FillMethod fillMethod = FillMethod::Horizontal;
    bool pointerTarget = true;

    float fill() const { return fill_; }
    void SetFill(float value);  // clamped to 0..1

    static void Register(Registry& registry);

private:
    float fill_ = 1;
};

}  // namespace engine
