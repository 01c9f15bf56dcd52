/*
 * Runs a fade in two stages: activation schedules FadeIn by name, and FadeIn passes the engine's
 * timer a callback that writes the progress into the group's alpha.
 */
#include "game/ui/behaviours/CanvasGroupFadeIn.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasGroup.h"
#include "tools/routines/IEnumeratorTools.h"

namespace game {

// The string has to stay equal to the method name given in Register.
void CanvasGroupFadeIn::OnActivated() { Invoke("FadeIn", delay); }

void CanvasGroupFadeIn::FadeIn() {
    engine::CanvasGroup* group = object().GetComponent<engine::CanvasGroup>();
    if (!group) {
        engine().log().Error("CanvasGroupFadeIn on " + object().path() + ": its object has no CanvasGroup to fade");
        return;
    }
    // The callback can outlast the group, so it captures a handle instead of the raw pointer and
    // skips the step when the handle no longer resolves.
    CorvelTools::IEnumeratorTools::Timer(engine(), fadeInDuration,
                                         [target = group->handleAs<engine::CanvasGroup>()](float p) {
                                             if (engine::CanvasGroup* faded = target.Get()) faded->SetAlpha(p);
                                         });
}

void CanvasGroupFadeIn::Register(engine::Registry& registry) {
    registry.Add<CanvasGroupFadeIn>()
        .Field("delay", &CanvasGroupFadeIn::delay)
        .Field("fadeInDuration", &CanvasGroupFadeIn::fadeInDuration)
        .Operation("FadeIn", &CanvasGroupFadeIn::FadeIn);
}

}  // namespace game
