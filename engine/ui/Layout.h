#pragma once
// Lays UI objects out for a window size: the canvas rectangle in reference units, the scale from reference units to
// pixels, and the screen rectangle of any object (through its RectTransform and those of its parents, including
// their scales). Drawing and hit-testing use these rectangles; the draw-order walk goes down the tree one frame at a
// time (RootFrame, ChildFrame) instead of climbing to the root for every object.
#include "engine/ui/Rect.h"
#include "engine/ui/Vec2.h"

namespace engine {

class RectTransform;
class SceneObject;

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
    // object's RectTransform, or null.
    Frame ChildFrame(const Frame& parent, const SceneObject& object, const RectTransform* rect) const;
    // The frame of `object`, climbing to its root: what a component needs to place its own object relative to another
    // one (turn a point in screen pixels into its parent's local units).
    Frame FrameOf(const SceneObject& object) const;
    Rect ToScreen(const Frame& frame) const;

private:
    Vec2 screen_;
    float scale_;
    Vec2 canvas_;
};

}  // namespace engine
