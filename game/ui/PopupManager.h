#pragma once
// Shows a popup every so many round starts. While one has just been shown, IsShowing holds the round's countdown
// until the player touches the screen.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace game {

class PopupManager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PopupManager";

    // A popup has been shown and the player has not touched the screen since; read by the countdown.
    static inline bool IsShowing = false;

    // Published when the manager starts (not when it is created); null before that and once it is gone.
    static PopupManager* Instance() { return instance_.Get(); }
    static engine::Handle<PopupManager> InstanceHandle() { return instance_; }

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    static inline engine::Handle<PopupManager> instance_;
};

}  // namespace game
