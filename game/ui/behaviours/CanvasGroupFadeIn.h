#pragma once
// Fades its canvas group in each time it becomes active: `delay` seconds later (the group keeps whatever opacity it
// had until then) the opacity drops to 0 and rises to 1 over `fadeInDuration` seconds. Activations in quick
// succession each schedule a fade of their own.
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class CanvasGroupFadeIn : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "CanvasGroupFadeIn";

    float delay = 0.6f;
    float fadeInDuration = 0.25f;

    // Called by name after the delay.
    void FadeIn();

    static void Register(engine::Registry& registry);

protected:
    void OnActivated() override;
};

}  // namespace game
