/*
 * Holds a round-start subscription from its start until destruction, with each round start setting
 * the object active again.
 */
#include "game/ui/behaviours/ActivateOnLevelChange.h"

#include "engine/core/SceneObject.h"
#include "game/puzzle/RoundStarts.h"

namespace game {

void ActivateOnLevelChange::OnStart() { roundStarts_ = FollowRoundStarts(*this, &ActivateOnLevelChange::Instance_OnLevelStart); }

void ActivateOnLevelChange::OnDestroyed() { roundStarts_.Reset(); }

void ActivateOnLevelChange::Instance_OnLevelStart() { object().SetActive(true); }

}  // namespace game
