/*
 * Hands one registry to the static Register of seven behaviours in turn, so a single call makes
 * these component types known together with the fields, properties and operations they declare.
 */
#include "game/ui/behaviours/BehaviourTypes.h"

#include "game/ui/behaviours/ActivateOnLevelChange.h"
#include "game/ui/behaviours/ArabicTextFixer.h"
#include "game/ui/behaviours/CanvasGroupFadeIn.h"
#include "game/ui/behaviours/FreeWordRandomShow.h"
#include "game/ui/behaviours/LoadSceneAfterDelay.h"
#include "game/ui/behaviours/RandomTimerText.h"
#include "game/ui/behaviours/Rotate.h"

namespace game {

void RegisterBehaviourTypes(engine::Registry& registry) {
    ActivateOnLevelChange::Register(registry);
    FreeWordRandomShow::Register(registry);
    CanvasGroupFadeIn::Register(registry);
    RandomTimerText::Register(registry);
    Rotate::Register(registry);
    LoadSceneAfterDelay::Register(registry);
    ArabicTextFixer::Register(registry);
}

}  // namespace game
