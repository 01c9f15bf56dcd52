/*
 * Lists the small scene behaviours in the registry under string names, one chain per component,
 * for RegisterUiTypes to include with the rest of the UI.
 */
#include "game/ui/behaviours/BehaviourTypes.h"

#include "engine/reflect/Registry.h"
#include "game/ui/behaviours/ActivateOnLevelChange.h"
#include "game/ui/behaviours/ArabicTextFixer.h"
#include "game/ui/behaviours/CanvasGroupFadeIn.h"
#include "game/ui/behaviours/FreeWordRandomShow.h"
#include "game/ui/behaviours/LoadSceneAfterDelay.h"
#include "game/ui/behaviours/RandomTimerText.h"
#include "game/ui/behaviours/Rotate.h"

namespace game {

void RegisterBehaviourTypes(engine::Registry& registry) {
    registry.Add<ActivateOnLevelChange>().Operation("Instance_OnLevelStart",
                                                    &ActivateOnLevelChange::Instance_OnLevelStart);

    // GetRandomActiveState is a Property, so it is read as a value, while ManageActivation is
    // invoked.
    registry.Add<FreeWordRandomShow>()
        .Operation("ManageActivation", &FreeWordRandomShow::ManageActivation)
        .Property("GetRandomActiveState", &FreeWordRandomShow::GetRandomActiveState);

    registry.Add<CanvasGroupFadeIn>()
        .Field("delay", &CanvasGroupFadeIn::delay)
        .Field("fadeInDuration", &CanvasGroupFadeIn::fadeInDuration)
        .Operation("FadeIn", &CanvasGroupFadeIn::FadeIn);

    registry.Add<RandomTimerText>()
        .Field("timer", &RandomTimerText::timer)
        .Field("timerTexts", &RandomTimerText::timerTexts)
        .Operation("ReduceOneSecond", &RandomTimerText::ReduceOneSecond);

    // Unlike the delay and timer settings, angle is registered as a Property and not as a Field.
    registry.Add<Rotate>().Property("angle", &Rotate::angle);

    registry.Add<LoadSceneAfterDelay>().Field("delay", &LoadSceneAfterDelay::delay);

    // Both Fields belong together: textFixed at 1 with an empty originalText would make Revert
    // blank the label.
    registry.Add<ArabicTextFixer>()
        .Field("textFixed", &ArabicTextFixer::textFixed)
        .Field("originalText", &ArabicTextFixer::originalText)
        .Operation("Fix", &ArabicTextFixer::Fix)
        .Operation("Revert", &ArabicTextFixer::Revert);
}

}  // namespace game
