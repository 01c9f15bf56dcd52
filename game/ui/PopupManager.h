#pragma once
// Shows a popup every so many round starts. While one has just been shown, IsShowing holds the round's countdown
// until the player touches the screen.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SingleInstance.h"

namespace game {

class PopupManager : public engine::Component, public engine::SingleInstance<PopupManager> {
public:
    static constexpr std::string_view kTypeName = "PopupManager";

    struct Statics {
        // A popup has been shown and the player has not touched the screen since; read by the countdown.
        bool IsShowing = false;
    };
    static Statics& Static(engine::Engine& engine) { return engine.Shared<Statics>(); }

    // Instance(engine) is published when the manager starts (not when it is created); null before that and once it
    // is gone.

protected:
    void OnStart() override;
    void OnDestroyed() override;
};

}  // namespace game
