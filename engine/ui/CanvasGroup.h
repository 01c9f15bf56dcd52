#pragma once
// Settings for a whole subtree: opacity (multiplied down the tree), whether the buttons in it can be clicked, and
// whether it takes part in hit-testing at all (a group that does not block lets clicks through to what is below).
#include <string_view>

#include "engine/core/Component.h"

namespace engine {

class Registry;
class SceneObject;

class CanvasGroup final : public Component {
public:
    static constexpr std::string_view kTypeName = "CanvasGroup";

    bool interactable = true;
    bool blocksPointer = true;

    float alpha() const { return alpha_; }
    void SetAlpha(float value);  // clamped to 0..1

    // Over the object and its ancestors, counting enabled groups only:
    static bool AllowsInteraction(const SceneObject& object);  // no group forbids interaction
    static bool BlocksPointer(const SceneObject& object);      // no group lets the pointer through
    static float EffectiveAlpha(const SceneObject& object);    // the product of the alphas

    static void Register(Registry& registry);

private:
    float alpha_ = 1;
};

}  // namespace engine
