/*
 * Applies a random draw to the object's active state, through one method that serves both the
 * start and the round-start subscription.
 */
#include "game/ui/behaviours/FreeWordRandomShow.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "game/puzzle/RoundStarts.h"

namespace game {

void FreeWordRandomShow::OnStart() {
    // Subscribed before the first draw, because that draw may already deactivate the object.
    roundStarts_ = FollowRoundStarts(*this, &FreeWordRandomShow::ManageActivation);
    ManageActivation();
}

void FreeWordRandomShow::OnDestroyed() { roundStarts_.Reset(); }

// The comparison is strict, so a draw of exactly 0.5 hides the object.
bool FreeWordRandomShow::GetRandomActiveState() const { return engine().random().Value() > 0.5f; }

void FreeWordRandomShow::ManageActivation() { object().SetActive(GetRandomActiveState()); }

void FreeWordRandomShow::Register(engine::Registry& registry) {
    registry.Add<FreeWordRandomShow>()
        .Operation("ManageActivation", &FreeWordRandomShow::ManageActivation)
        .Property("GetRandomActiveState", &FreeWordRandomShow::GetRandomActiveState);
}

}  // namespace game
