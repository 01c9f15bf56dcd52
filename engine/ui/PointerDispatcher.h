#pragma once
// Delivers pointer clicks to the scene. The application owns one per engine; it installs itself as the engine's
// input hook, so at the input point of each frame it latches the input state and then delivers the clicks queued
// since the last frame:
//   - a tap aimed at an object goes to every click-receiving component on it (dropped when the object is gone or not
//     active in the hierarchy);
//   - a click at a screen position goes to the top-most pointer target under it (later siblings and higher canvas
//     sort orders draw on top), then up to the nearest object with click receivers;
//   - while `enabled` is false every click is dropped.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Vec2.h"

namespace engine {

class Engine;
class InputState;
class SceneObject;

class PointerDispatcher {
public:
    // The default screen is the 1080x1920 reference.
    PointerDispatcher(Engine& engine, InputState& input);
    ~PointerDispatcher();  // uninstalls the hook
    PointerDispatcher(const PointerDispatcher&) = delete;
    PointerDispatcher& operator=(const PointerDispatcher&) = delete;

    bool enabled = true;

    void SetScreenSize(Vec2 pixels) { layout_ = Layout(pixels); }
    const Layout& layout() const { return layout_; }

    // Queued for the next frame's input point.
    void Tap(Handle<SceneObject> target);
    void ClickAt(Vec2 screenPosition);
    // The primary pointer is held (or released) from the next frame on.
    void SetPointerDown(bool down);
    bool pointerHeld() const;

    // The top-most pointer target under a screen position, or null.
    SceneObject* HitTest(Vec2 screenPosition) const;

    // The input point of a frame (the engine calls it; tests may too).
    void Dispatch();

    size_t clicksDelivered() const { return delivered_; }
    size_t clicksDropped() const { return dropped_; }

private:
    struct Pending {
        Handle<SceneObject> target;  // for taps aimed at an object
        Vec2 position;               // for clicks at a screen position
        bool aimed;
    };
    void Deliver(SceneObject& object, const struct PointerClick& click);

    Engine& engine_;
    InputState& input_;
    Layout layout_;
    std::vector<Pending> queue_;
    std::vector<Pending> taking_;
    mutable std::vector<SceneObject*> roots_;  // scratch for hit-testing
    size_t delivered_ = 0;
    size_t dropped_ = 0;
};

}  // namespace engine
