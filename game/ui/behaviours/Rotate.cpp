#include "game/ui/behaviours/Rotate.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"

namespace game {

// The turn is kept in the world, so a parent that turns meanwhile does not add to the spin.
void Rotate::OnStart() {
    angle_ = object().WorldRotation();
    SetMoving(true);
}

void Rotate::OnFrame() {
    angle_.y += kDegreesPerSecond * static_cast<float>(engine().clock().deltaTime);
    object().SetWorldRotation(angle_);
}

void Rotate::Register(engine::Registry& registry) {
    registry.Add<Rotate>().Property("angle", &Rotate::angle);
}

}  // namespace game
