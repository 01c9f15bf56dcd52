#pragma once
// Brings its scene object back at every round start, whatever hid it. It listens from its start on, so its object
// must have been active once.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/event/Subscription.h"

namespace engine {
class Registry;
}

namespace game {

class ActivateOnLevelChange : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ActivateOnLevelChange";

    void Instance_OnLevelStart();

    static void Register(engine::Registry& registry);

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Subscription roundStarts_;
};

}  // namespace game
