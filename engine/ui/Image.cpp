/*
 * Keeps the fill fraction in range and describes the picture's settings to the registry. The
 * "fill" property goes through SetFill, so values set by name are clamped like those set from
 * code.
 */
#include "engine/ui/Image.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/Clamp.h"

namespace engine {

void Image::SetFill(float value) { fill_ = Clamp01(value); }

void Image::Register(Registry& registry) {
    // Gives the names that stand for the fill methods, used by the fillMethod field below.
    registry.Enum<FillMethod>("FillMethod", {{"Horizontal", FillMethod::Horizontal},
                                             {"Vertical", FillMethod::Vertical},
                                             {"Radial", FillMethod::Radial}});
    registry.Add<Image>()
        .Field("sprite", &Image::sprite)
        .Field("color", &Image::color)
        .Property("fill", &Image::fill, &Image::SetFill)
        .Field("fillMethod", &Image::fillMethod)
        .Field("pointerTarget", &Image::pointerTarget);
}

}  // namespace engine
