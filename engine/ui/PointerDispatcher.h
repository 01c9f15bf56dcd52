#pragma once
// Delivers pointer clicks to the scene. The engine's host owns one and calls Dispatch at the input point of each
// frame, which delivers the clicks queued since the last frame:
//   - a tap aimed at an object goes to every click-receiving component on it (dropped when the object is gone or not
//     active in the hierarchy);
//   - a click at a screen position goes to the top-most pointer target under it in the draw order (DrawOrder.h), then
//     up to the nearest object with click receivers;
//   - while `enabled` is false every click is dropped.
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/DrawOrder.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Vec2.h"

namespace engine {

class Engine;
class SceneObject;
class Screen;

class PointerDispatcher {
public:
    // Hit-tests on the layout of `screen`, which outlives the dispatcher.
    PointerDispatcher(Engine& engine, const Screen& screen);
    PointerDispatcher(const PointerDispatcher&) = delete;
    PointerDispatcher& operator=(const PointerDispatcher&) = delete;

    bool enabled = true;
    // While set, clicks reach only this object and what lies under it (a platform screen covering the game); the rest
    // are dropped.
    Handle<SceneObject> confinedTo;

    const Layout& layout() const;

    // Queued for the next frame's input point.
    void Tap(Handle<SceneObject> target);
    void ClickAt(Vec2 screenPosition);
    // Clicks queued for the next input point.
    bool HasPending() const { return !queue_.empty(); }

    // The top-most pointer target under a screen position, or null.
    SceneObject* HitTest(Vec2 screenPosition) const;

    // Delivers the queued clicks (the host calls it at the input point, after latching the input state).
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
    const Screen& screen_;
    std::vector<Pending> queue_;
    std::vector<Pending> taking_;
    mutable DrawOrder order_;  // scratch for hit-testing
    size_t delivered_ = 0;
    size_t dropped_ = 0;
};

}  // namespace engine
