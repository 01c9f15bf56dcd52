#pragma once
// Keeps its scene object on a point of another object's rectangle, wherever the layout puts that one (portrait or
// wide, resized, sliding in): the helping hand over the key it points at. `pointOnTarget` is a fraction of the
// target's rectangle as drawn ((0, 0) its top left, (1, 1) its bottom right) and this object's pivot goes there; its
// own position, which animations move, still adds to that.
//
// With no target, or one that is not shown, the object's CanvasGroup (when it has one) hides it: a pointer left over
// something that needs no pressing misleads. Placed every late frame, after the frame's taps and routines have
// chosen the target and before the frame is drawn.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Vec2.h"

namespace engine {
class Registry;
}

namespace game {

class PointAtTarget : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PointAtTarget";

    engine::Handle<engine::SceneObject> target;
    engine::Vec2 pointOnTarget{0.5f, 0.5f};

    // Whether it has something to point at now: a target that is active in the hierarchy.
    bool pointing() const;

    static void Register(engine::Registry& registry);

protected:
    void OnLateFrame() override;
};

}  // namespace game
