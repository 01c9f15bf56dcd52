#pragma once
// The special offer of the game scene: a gift button that opens an offer popup, opened when the player cannot afford
// a power-up. While the popup shows, IsShowing holds the round's countdown. The layout calls Show when the popup opens
// and Hide when it closes, and lets the gift button's click open it.
//
// Which of the five special offers the popup sells is drawn once, when the manager is created (once per load of the
// game scene): its amount and price go on the popup and its buy button buys that product until the scene loads anew.
#include <array>
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/event/Subscription.h"

namespace engine {
class Registry;
}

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

    // The five special offers: the product sold, the coins shown and the whole price.
    static constexpr std::array<std::string_view, 5> ids = {"13k_special", "35k_special", "80k_special",
                                                            "300k_special", "1m_special"};
    static constexpr std::array<int32_t, 5> values = {13000, 35000, 80000, 300000, 1000000};
    static constexpr std::array<int32_t, 5> costs = {2, 5, 9, 31, 41};

    engine::Handle<engine::Text> cost;          // the chosen offer's price
    engine::Handle<engine::Text> amount;        // the chosen offer's coins
    engine::Handle<engine::Button> buyButton;   // buys the chosen offer
    engine::Handle<engine::Button> giftButton;  // opens the offer popup
    engine::Handle<engine::SceneObject> panel;  // holds the gift button
    int32_t chosenOffer = -1;                   // the index drawn when the manager was created

    void Show() { Static(engine()).IsShowing = true; }
    void Hide() { Static(engine()).IsShowing = false; }
    // Makes the gift button's holder visible; nothing hides it again.
    void ShowGiftButton();
    // Acts as if the gift button had been clicked.
    void OpenPanel();

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    engine::Subscription buyListener_;
};

}  // namespace game
