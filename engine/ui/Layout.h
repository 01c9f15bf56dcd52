#pragma once
// Lays UI objects out for a window size: the canvas rectangle in reference units, the scale from reference units to
// pixels, and the screen rectangle of any object (through its RectTransform and those of its parents, including
// their scales). Drawing and hit-testing use these rectangles; the draw-order walk goes down the tree one frame at a
// time (RootFrame, ChildFrame) instead of climbing to the root for every object.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/SceneObject.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Vec2.h"

namespace engine {

class Layout {
public:
    // A window of `screen` pixels; sizes below one pixel count as one.
    explicit Layout(Vec2 screen);

    Vec2 screen() const { return screen_; }
    // Pixels per reference unit.
    float scale() const { return scale_; }
    // The canvas in reference units: at least 1080x1920, matching the window's shape.
    Vec2 canvasSize() const { return canvas_; }

    // The object's rectangle in screen pixels; the whole screen for objects without a RectTransform above them.
    Rect ScreenRect(const SceneObject& object) const;

    // The scale an object is seen at: its own, narrower while it is turned about the vertical axis (y: edge-on at 90
    // degrees, mirrored from behind) and shorter while turned about the horizontal one (x). A coin spun about y is
    // seen flipping.
    static Vec2 SeenScale(const SceneObject& object);

    // Where an object sits, as the walk down the tree carries it.
    struct Frame {
        Rect rect;            // in the parent's local (unscaled) reference units
        float offsetX, offsetY, scaleX, scaleY;  // local units to pixels: pixel = offset + local * scale
        Vec2 pivot;           // the pivot in screen pixels, about which the object scales and turns
    };
    // The canvas: the whole screen.
    Frame RootFrame() const;
    // The frame of `object` inside its parent's frame (the parent's own when it has no RectTransform); `rect` is the
    // object's RectTransform, or null. Inline, as ToScreen: the draw walk calls both for every object of every frame.
    Frame ChildFrame(const Frame& parent, const SceneObject& object, const RectTransform* rect) const;
    // The frame of `object`, climbing to its root: what a component needs to place its own object relative to another
    // one (turn a point in screen pixels into its parent's local units).
    Frame FrameOf(const SceneObject& object) const;
    // The frame's rectangle in screen pixels.
    Rect ToScreen(const Frame& frame) const {
        const float x0 = frame.offsetX + frame.rect.x * frame.scaleX, x1 = frame.offsetX + frame.rect.right() * frame.scaleX;
        const float y0 = frame.offsetY + frame.rect.y * frame.scaleY, y1 = frame.offsetY + frame.rect.bottom() * frame.scaleY;
        return Rect{std::min(x0, x1), std::min(y0, y1), std::fabs(x1 - x0), std::fabs(y1 - y0)};
    }

private:
    Vec2 screen_;
    float scale_;
    Vec2 canvas_;
};

inline Vec2 Layout::SeenScale(const SceneObject& object) {
    constexpr float kRadians = std::numbers::pi_v<float> / 180;
    Vec2 seen{object.scale.x, object.scale.y};
    if (object.rotation.y != 0) seen.x *= std::cos(object.rotation.y * kRadians);
    if (object.rotation.x != 0) seen.y *= std::cos(object.rotation.x * kRadians);
    return seen;
}

inline Layout::Frame Layout::ChildFrame(const Frame& parent, const SceneObject& object, const RectTransform* rt) const {
    if (!rt) return parent;  // passes the parent's rectangle down

    const Rect& p = parent.rect;
    const float ax0 = p.x + p.width * rt->anchorMin.x, ax1 = p.x + p.width * rt->anchorMax.x;
    const float ay0 = p.y + p.height * rt->anchorMin.y, ay1 = p.y + p.height * rt->anchorMax.y;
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
    out.offsetX = parent.offsetX + parent.scaleX * pivotX * (1 - scale.x);
    out.offsetY = parent.offsetY + parent.scaleY * pivotY * (1 - scale.y);
    out.pivot = Vec2{parent.offsetX + parent.scaleX * pivotX, parent.offsetY + parent.scaleY * pivotY};
    return out;
}

}  // namespace engine
