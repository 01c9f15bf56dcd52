#pragma once
// Lays UI objects out for a window size: the canvas rectangle in reference units, the scale from reference units to
// pixels, and the screen rectangle of any object (through its RectTransform and those of its parents, including
// their scales). Hit-testing uses these rectangles.
#include "engine/ui/Rect.h"
#include "engine/ui/Vec2.h"

namespace engine {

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

private:
    struct Frame {
        Rect rect;            // in the parent's local (unscaled) reference units
        float offsetX, offsetY, scaleX, scaleY;  // local units to pixels: pixel = offset + local * scale
    };
    Frame FrameOf(const SceneObject& object) const;

    Vec2 screen_;
    float scale_;
    Vec2 canvas_;
};

}  // namespace engine
