#pragma once
// The special offer of the game scene: a gift button that opens an offer popup, opened when the player cannot afford
// a power-up. While the popup shows, IsShowing holds the round's countdown. The layout calls Show when the popup opens
// and Hide when it closes, and lets the gift button's click open it.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace game {

class SpecialOfferManager : public engine::Component, public engine::SingleInstance<SpecialOfferManager> {
public:
    static constexpr std::string_view kTypeName = "SpecialOfferManager";

    struct Statics {
        // True while the special-offer popup is open; the engine's, so it keeps its value across scene loads.
        bool IsShowing = false;
    };
    static Statics& Static(engine::Engine& engine) { return engine.Shared<Statics>(); }

    // Instance(engine) is set when the manager is created; null once it is gone.

    engine::Handle<engine::Button> giftButton;  // opens the offer popup
    engine::Handle<engine::SceneObject> panel;  // holds the gift button

    void Show() { Static(engine()).IsShowing = true; }
    void Hide() { Static(engine()).IsShowing = false; }
    // Makes the gift button's holder visible; nothing hides it again.
    void ShowGiftButton();
    // Acts as if the gift button had been clicked.
    void OpenPanel();

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace game
