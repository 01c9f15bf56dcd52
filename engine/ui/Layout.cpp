/*
 * Fixes the pixel scale and canvas size once per window, then places an object by composing frames
 * from the root down to it.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetOf.h"

namespace engine {

Layout::Layout(Vec2 screen) {
    // NaN, infinite or sub-pixel sizes become 1, so scale_ stays above zero for the divisions
    // below.
    auto sane = [](float v) { return std::isfinite(v) && v >= 1 ? v : 1.0f; };
    screen_ = Vec2{sane(screen.x), sane(screen.y)};
    // The reference fits inside the window; the canvas takes up the rest along the longer side.
    scale_ = std::min(screen_.x / Canvas::kReferenceWidth, screen_.y / Canvas::kReferenceHeight);
    // A 540x1200 window gives scale min(0.5, 0.625) = 0.5 and a 1080x2400 canvas.
    canvas_ = Vec2{screen_.x / scale_, screen_.y / scale_};
}

Layout::Frame Layout::RootFrame() const {
    return Frame{Rect{0, 0, canvas_.x, canvas_.y}, 0, 0, scale_, scale_, Vec2{screen_.x / 2, screen_.y / 2}};
}

Layout::Frame Layout::FrameOf(const SceneObject& object) const {
    // Recursion ends at the parentless object, so parents' frames are computed before their
    // children's.
    return ChildFrame(object.parent() ? FrameOf(*object.parent()) : RootFrame(), object, WidgetOf<RectTransform>(object));
}

Rect Layout::ScreenRect(const SceneObject& object) const { return ToScreen(FrameOf(object)); }

}  // namespace engine
