#pragma once
// Shows a popup every so many round starts: the container `popupPanel` made active with one of `panels`, drawn at
// random, active inside it. While one has just been shown, IsShowing holds the round's countdown until the player
// touches the screen (any key or pointer button held) or the application comes back to the front. Once the
// application has lost the focus, popups come every 40 round starts instead of every 10, remembered across launches
// by "PopupCounter" in the preference store. The layout's own controls close the popups; the manager never does.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/event/Subscription.h"
#include "engine/routine/Routine.h"

namespace engine {
class Registry;
}

namespace game {

class PopupManager : public engine::Component, public engine::SingleInstance<PopupManager> {
public:
    static constexpr std::string_view kTypeName = "PopupManager";
    static constexpr std::string_view kCounterKey = "PopupCounter";
    static constexpr int32_t kInterval = 10;             // round starts between popups
    static constexpr int32_t kIntervalAfterLeaving = 40;  // once the application has lost the focus

    struct Statics {
        // A popup has been shown and the player has not touched the screen since; read by the countdown.
        bool IsShowing = false;
    };
    static Statics& Static(engine::Engine& engine) { return engine.Shared<Statics>(); }

    // Instance(engine) is published when the manager starts (not when it is created); null before that and once it
    // is gone.

    int32_t counter() const { return counter_; }

    // At every round start: counts it, and at each interval shows the container with one panel drawn at random.
    void Instance_OnLevelStart();
    // Clears IsShowing in the first frame after the current one in which a key or the pointer is held down.
    engine::Routine WaitUntilClick();

    engine::Handle<engine::SceneObject> popupPanel;          // the container, made active to show a popup
    std::vector<engine::Handle<engine::SceneObject>> panels;  // the alternatives; exactly one is active each time

    static void Register(engine::Registry& registry);

protected:
    void OnStart() override;
    void OnDeactivated() override;
    void OnDestroyed() override;
    void OnFocusChanged(bool focused) override;

private:
    int32_t Interval() const;

    int32_t counter_ = -1;  // round starts since the last popup; the first popup comes one interval after creation
    engine::Subscription roundStarts_;
};

}  // namespace game
