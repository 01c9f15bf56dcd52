#pragma once
// Where a UI object sits inside its parent's rectangle. Coordinates are reference units with the origin at the top
// left and y growing downwards; anchors and pivot are fractions of the parent's and the object's own rectangle.
//   - anchorMin/anchorMax: the corners of the anchor box in the parent (equal: a point; apart: the box stretches);
//   - size: added to the anchor box's size (with a point anchor, the whole size);
//   - pivot: the point of the object that anchoredPosition places (and about which the object's scale acts);
//   - anchoredPosition: the pivot's offset from the anchor box's pivot point. The object's own position (which
//     animations move) adds to it.
// A parent without a RectTransform passes the canvas (screen) rectangle down.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Vec2.h"

namespace engine {

class Registry;

class RectTransform final : public Component {
public:
    static constexpr std::string_view kTypeName = "RectTransform";

    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 size{100, 100};

    static void Register(Registry& registry);
};

}  // namespace engine
