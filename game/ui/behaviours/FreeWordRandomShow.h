#pragma once
// Shows or hides its scene object at random, even odds, when it starts and at every round start after that (it keeps
// listening while its object is hidden).
#include <string_view>

#include "engine/core/Component.h"
#include "engine/event/Subscription.h"

namespace engine {
class Registry;
}

namespace game {

class FreeWordRandomShow : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "FreeWordRandomShow";

    // A fresh draw from the shared generator, uniform in 0..1 with both ends: above one half shows the object.
    bool GetRandomActiveState() const;
    void ManageActivation();

    static void Register(engine::Registry& registry);

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Subscription roundStarts_;
};

}  // namespace game
