/*
 * Shows store offers, each at most once per scene load, and ties the single buy button to the
 * offer on display. OnStart sets up the counters; Show checks the index, turns down an offer
 * already counted, swaps the button's listener, writes the texts and raises the count. Buying is
 * passed to ItemPurchaserManager when the button is clicked.
 */
#include "game/store/ShopManager.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "game/store/ItemPurchaserManager.h"
#include "game/store/PriceText.h"

namespace game {

void ShopManager::OnCreated() { PublishInstance(); }

void ShopManager::OnDestroyed() { RetractInstance(); }

// One zero per amount replaces whatever offersShowed held, so the size check on offersShowed in
// Show also covers offerDataAmounts.
void ShopManager::OnStart() { offersShowed.assign(offerDataAmounts.size(), 0); }

bool ShopManager::Show(int32_t index) {
    const size_t i = static_cast<size_t>(index);
    // The lists may differ in length, and an offer needs an entry in each. With 3 amounts, 3
    // prices and 2 identifiers, index 2 is refused.
    const bool valid = index >= 0 && i < offersShowed.size() && i < offerDataPrices.size() && i < offerDataIDs.size();
    if (!valid) {
        engine().log().Error("ShopManager on " + object().path() + ": there is no offer " + std::to_string(index) +
                             " (" + std::to_string(offersShowed.size()) + " offers)");
        return false;
    }
    // A repeat is an ordinary refusal, so unlike a bad index it is not logged.
    if (offersShowed[i] > 0) return false;
    if (engine::SceneObject* panel = offerPanel.Get()) panel->SetActive(true);
    // The previous offer's listener goes first; otherwise one click would buy both offers.
    buyListener_.Reset();
    if (engine::Button* buy = buyButton.Get())
        buyListener_ = buy->clicked.Add([self = handleAs<ShopManager>(), id = offerDataIDs[i]] {
            if (ShopManager* shop = self.Get())
                if (ItemPurchaserManager* purchaser = ItemPurchaserManager::Instance(shop->engine()))
                    purchaser->BuyProductID(std::string_view(id));
        });
    if (engine::Text* cost = costText.Get()) cost->text = PriceText(offerDataPrices[i]);
    if (engine::Text* amount = amountText.Get()) amount->text = std::to_string(offerDataAmounts[i]) + "$";
    ++offersShowed[i];
    return true;
}

void ShopManager::Register(engine::Registry& registry) {
    registry.Add<ShopManager>()
        .StaticProperty("Instance", [](engine::Engine& e) { return ShopManager::InstanceHandle(e); })
        .Field("offerPanel", &ShopManager::offerPanel)
        .Field("amountText", &ShopManager::amountText)
        .Field("costText", &ShopManager::costText)
        .Field("buyButton", &ShopManager::buyButton)
        .Field("offerDataAmounts", &ShopManager::offerDataAmounts)
        .Field("offerDataPrices", &ShopManager::offerDataPrices)
        .Field("offerDataIDs", &ShopManager::offerDataIDs)
        .Field("offersShowed", &ShopManager::offersShowed)
        .Operation("Show", &ShopManager::Show);
}

}  // namespace game
