#include "game/ui/behaviours/Rotate.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace game {
namespace {

// The scene turns an object by its parents' angles added up (as it is drawn), so its turn in the world is that sum
// with its own.
engine::Vec3 ParentsTurn(const engine::SceneObject& object) {
    engine::Vec3 turn;
    for (const engine::SceneObject* up = object.parent(); up; up = up->parent()) {
        turn.x += up->rotation.x;
        turn.y += up->rotation.y;
        turn.z += up->rotation.z;
    }
    return turn;
}

}  // namespace

void Rotate::OnStart() {
    const engine::Vec3 parents = ParentsTurn(object());
    const engine::Vec3& own = object().rotation;
    angle_ = {parents.x + own.x, parents.y + own.y, parents.z + own.z};
    SetMoving(true);
}

void Rotate::OnFrame() {
    angle_.y += kDegreesPerSecond * static_cast<float>(engine().clock().deltaTime);
    const engine::Vec3 parents = ParentsTurn(object());
    object().rotation = {angle_.x - parents.x, angle_.y - parents.y, angle_.z - parents.z};
}

}  // namespace game
