#pragma once
// The root of a screen layout. Its rectangle is the whole screen, measured in reference units: the 1080x1920 portrait
// reference is scaled to fit the window, and the canvas grows along the window's longer side, so a layout made for
// the reference always fits and stretched rectangles fill the rest. Canvases with a higher sort order draw on top.
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class Registry;

class Canvas final : public Component {
public:
    static constexpr std::string_view kTypeName = "Canvas";
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    int sortOrder = 0;

    static void Register(Registry& registry);
};

}  // namespace engine
