/*
 * Places objects on the screen by passing a frame down the tree: RootFrame starts it, ChildFrame
 * derives each object's from its parent's, and ToScreen turns one into pixels. A frame holds a
 * rectangle in canvas units plus a scale and offset per axis, where pixel = offset + unit * scale.
 * Scaling an object changes only the scale and offset, never the rectangle.
 */
#include "engine/ui/Layout.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/WidgetOf.h"

namespace engine {

Layout::Layout(Vec2 screen) {
    // NaN, infinite and below-one sizes become 1, so scale_ is above zero and can be divided by.
    auto sane = [](float v) { return std::isfinite(v) && v >= 1 ? v : 1.0f; };
    screen_ = Vec2{sane(screen.x), sane(screen.y)};
    // The reference fits inside the window; the canvas takes up the rest along the longer side.
    scale_ = std::min(screen_.x / Canvas::kReferenceWidth, screen_.y / Canvas::kReferenceHeight);
    // A 1920x1080 window gives scale 0.5625 and a canvas of about 3413x1920 units.
    canvas_ = Vec2{screen_.x / scale_, screen_.y / scale_};
}

Vec2 Layout::SeenScale(const SceneObject& object) {
    constexpr float kRadians = std::numbers::pi_v<float> / 180;
    Vec2 seen{object.scale.x, object.scale.y};
    // A turn about the y axis narrows the width: 60 degrees halves it, and past 90 the factor is
    // negative, which mirrors the object.
    if (object.rotation.y != 0) seen.x *= std::cos(object.rotation.y * kRadians);
    if (object.rotation.x != 0) seen.y *= std::cos(object.rotation.x * kRadians);
    return seen;
}

Layout::Frame Layout::RootFrame() const {
    return Frame{Rect{0, 0, canvas_.x, canvas_.y}, 0, 0, scale_, scale_, Vec2{screen_.x / 2, screen_.y / 2}};
}

Layout::Frame Layout::ChildFrame(const Frame& parent, const SceneObject& object, const RectTransform* rt) const {
    if (!rt) return parent;  // passes the parent's rectangle down

    const Rect& p = parent.rect;
    const float ax0 = p.x + p.width * rt->anchorMin.x, ax1 = p.x + p.width * rt->anchorMax.x;
    const float ay0 = p.y + p.height * rt->anchorMin.y, ay1 = p.y + p.height * rt->anchorMax.y;
    // The size is added to the span between the anchors: anchors 0 and 1 in a 1080 wide parent
    // with size -40 give 1040, while equal anchors give the size itself.
    const float width = (ax1 - ax0) + rt->size.x;
    const float height = (ay1 - ay0) + rt->size.y;
    const float pivotX = ax0 + (ax1 - ax0) * rt->pivot.x + rt->anchoredPosition.x + object.position.x;
    const float pivotY = ay0 + (ay1 - ay0) * rt->pivot.y + rt->anchoredPosition.y + object.position.y;

    Frame out;
    out.rect = Rect{pivotX - width * rt->pivot.x, pivotY - height * rt->pivot.y, width, height};
    // The object's scale acts about its pivot, on itself and on everything inside it.
    const Vec2 scale = SeenScale(object);
    out.scaleX = parent.scaleX * scale.x;
    out.scaleY = parent.scaleY * scale.y;
    // Shifts the offset so that the pivot keeps its pixel. With parent offset 0 and scale 1, pivot
    // 100 and own scale 0.5, the offset is 50, and 50 + 100 * 0.5 is 100 again.
    out.offsetX = parent.offsetX + parent.scaleX * pivotX * (1 - scale.x);
    out.offsetY = parent.offsetY + parent.scaleY * pivotY * (1 - scale.y);
    out.pivot = Vec2{parent.offsetX + parent.scaleX * pivotX, parent.offsetY + parent.scaleY * pivotY};
    return out;
}

Layout::Frame Layout::FrameOf(const SceneObject& object) const {
    // Climbs to the root first, then lays out each level on the way back, so the cost grows with
    // depth.
    return ChildFrame(object.parent() ? FrameOf(*object.parent()) : RootFrame(), object, WidgetOf<RectTransform>(object));
}

Rect Layout::ToScreen(const Frame& f) const {
    const float x0 = f.offsetX + f.rect.x * f.scaleX, x1 = f.offsetX + f.rect.right() * f.scaleX;
    const float y0 = f.offsetY + f.rect.y * f.scaleY, y1 = f.offsetY + f.rect.bottom() * f.scaleY;
    // A negative scale swaps the edges; min and fabs keep the width and height from going
    // negative.
    return Rect{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
}

Rect Layout::ScreenRect(const SceneObject& object) const { return ToScreen(FrameOf(object)); }

}  // namespace engine
