#pragma once
// The special offer of the game scene: a gift button that opens an offer popup, opened when the player cannot afford
// a power-up. While the popup shows, IsShowing holds the round's countdown. The layout calls Show when the popup opens
// and Hide when it closes, and lets the gift button's click open it.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"

namespace game {

class SpecialOfferManager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "SpecialOfferManager";

    // True while the special-offer popup is open; static, so it keeps its value across scene loads.
    static inline bool IsShowing = false;

    // Set when the manager is created; null once it is gone.
    static SpecialOfferManager* Instance() { return instance_.Get(); }
    static engine::Handle<SpecialOfferManager> InstanceHandle() { return instance_; }

    engine::Handle<engine::Button> giftButton;  // opens the offer popup
    engine::Handle<engine::SceneObject> panel;  // holds the gift button

    void Show() { IsShowing = true; }
    void Hide() { IsShowing = false; }
    // Makes the gift button's holder visible; nothing hides it again.
    void ShowGiftButton();
    // Acts as if the gift button had been clicked.
    void OpenPanel();

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    static inline engine::Handle<SpecialOfferManager> instance_;
};

}  // namespace game
