#pragma once
// Follows the round controller's round starts (LevelController::OnLevelStart, raised for every new round, a replaced
// question's too) from a component: the handler runs at each one while the component lives, and the subscription
// ends with the returned object. Without a round controller in the scene it logs one line naming the component and
// follows nothing.
//
//   roundStarts_ = FollowRoundStarts(*this, &PopupManager::Instance_OnLevelStart);
#include <string>

#include "engine/core/Engine.h"
#include "engine/event/Subscription.h"
#include "game/puzzle/LevelController.h"

namespace game {

template <engine::ComponentType C>
engine::Subscription FollowRoundStarts(C& listener, void (C::*handler)()) {
    LevelController* levels = LevelController::Instance(listener.engine());
    if (!levels) {
        listener.engine().log().Error(std::string(C::kTypeName) + " on " + listener.object().path() +
                                      ": there is no LevelController in the scene, so it does not follow round starts");
        return {};
    }
    // Held weakly: a raise between the component's destruction and its subscription's end finds nothing to call.
    return levels->OnLevelStart.Add([self = listener.template handleAs<C>(), handler] {
        if (C* component = self.Get()) (component->*handler)();
    });
}

}  // namespace game
