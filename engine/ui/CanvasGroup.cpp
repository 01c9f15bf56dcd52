/*
 * Works out what the canvas groups over an object add up to, walking from it to its root on every
 * call with nothing cached. The two yes-or-no queries stop at the first group that says no, while
 * the opacity visits them all. Without an enabled group the starting values stand: interaction
 * allowed, pointer blocked, opacity 1.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Clamp.h"

namespace engine {

namespace {
// Visits the enabled groups on the object and its ancestors, nearest first, until `fn` answers false.
template <class Fn>
void ForEachGroup(const SceneObject& object, Fn fn) {
    for (const SceneObject* at = &object; at; at = at->parent())
        for (const auto& c : at->components())
            if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()); group && group->enabled() && !group->IsDestroyed())
                if (!fn(*group)) return;
}
}  // namespace

void CanvasGroup::SetAlpha(float value) { alpha_ = Clamp01(value); }

bool CanvasGroup::AllowsInteraction(const SceneObject& object) {
    bool allows = true;
    // The assignment is also the answer to the walk: true goes on, the first false ends it and
    // stays in `allows`.
    ForEachGroup(object, [&](const CanvasGroup& g) { return allows = g.interactable; });
    return allows;
}

bool CanvasGroup::BlocksPointer(const SceneObject& object) {
    bool blocks = true;
    ForEachGroup(object, [&](const CanvasGroup& g) { return blocks = g.blocksPointer; });
    return blocks;
}

float CanvasGroup::EffectiveAlpha(const SceneObject& object) {
    float alpha = 1;
    ForEachGroup(object, [&](const CanvasGroup& g) {
        // Nested groups of 0.5 and 0.5 give 0.25.
        alpha *= g.alpha();
        return true;
    });
    return alpha;
}

void CanvasGroup::Register(Registry& registry) {
    registry.Add<CanvasGroup>()
        .Property("alpha", &CanvasGroup::alpha, &CanvasGroup::SetAlpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksPointer", &CanvasGroup::blocksPointer);
}

}  // namespace engine
