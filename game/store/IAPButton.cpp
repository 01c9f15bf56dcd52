/*
 * Turns a press into an offer or a purchase, and keeps the button's price and enabled state in
 * step with the store. A press goes to ShopManager when an offer index is set, and on to
 * ItemPurchaserManager when no offer opens. While the button is active, two store events lead to
 * Refresh.
 */
#include "game/store/IAPButton.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "game/store/ItemPurchaserManager.h"
#include "game/store/ShopManager.h"

namespace game {

void IAPButton::OnClick() {
    if (specialOfferIndex != -1) {
        ShopManager* shop = ShopManager::Instance(engine());
        if (shop && shop->Show(specialOfferIndex)) return;  // the offer is open; this press buys nothing
    }
    if (ItemPurchaserManager* purchaser = ItemPurchaserManager::Instance(engine())) purchaser->BuyProductID(std::string_view(productID));
}

void IAPButton::OnActivated() {
    // The events live in the engine's shared statics, so subscribing works even before a manager
    // exists.
    ItemPurchaserManager::Statics& store = ItemPurchaserManager::Static(engine());
    const engine::Handle<IAPButton> self = handleAs<IAPButton>();
    const auto refresh = [self] {
        if (IAPButton* button = self.Get()) button->Refresh();
    };
    initialized_ = store.OnIAPInitialize.Add([refresh](bool) { refresh(); });
    applied_ = store.OnPurchaseApplied.Add(refresh);
    // Catches up on whatever changed while the button was inactive and heard no events.
    Refresh();
}

void IAPButton::OnDeactivated() {
    initialized_.Reset();
    applied_.Reset();
}

void IAPButton::Refresh() {
    ItemPurchaserManager* purchaser = ItemPurchaserManager::Instance(engine());
    // Coin packs never count as owned, so their buttons stay pressable.
    const bool owned = purchaser && purchaser->IsOwned(productID);
    if (engine::Button* button = object().GetComponent<engine::Button>()) button->interactable = !owned;
    if (engine::Text* price = priceText.Get())
        price->text = owned ? std::string(kOwnedText) : purchaser ? purchaser->PriceText(productID) : std::string();
}

void IAPButton::Register(engine::Registry& registry) {
    registry.Add<IAPButton>()
        .Field("productID", &IAPButton::productID)
        .Field("specialOfferIndex", &IAPButton::specialOfferIndex)
        .Field("priceText", &IAPButton::priceText)
        .Operation("OnClick", &IAPButton::OnClick)
        .Operation("Refresh", &IAPButton::Refresh);
}

}  // namespace game
