/*
 * Switches the component's own object active on each callback from the round-start subscription,
 * which is held from OnStart until OnDestroyed; the registry offers the same callback as an
 * operation.
 */
#include "game/ui/behaviours/ActivateOnLevelChange.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "game/puzzle/RoundStarts.h"

namespace game {

void ActivateOnLevelChange::OnStart() { roundStarts_ = FollowRoundStarts(*this, &ActivateOnLevelChange::Instance_OnLevelStart); }

void ActivateOnLevelChange::OnDestroyed() { roundStarts_.Reset(); }

void ActivateOnLevelChange::Instance_OnLevelStart() { object().SetActive(true); }

void ActivateOnLevelChange::Register(engine::Registry& registry) {
    registry.Add<ActivateOnLevelChange>().Operation("Instance_OnLevelStart",
                                                    &ActivateOnLevelChange::Instance_OnLevelStart);
}

}  // namespace game
