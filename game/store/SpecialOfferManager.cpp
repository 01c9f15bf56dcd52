/*
 * Draws one special offer at creation and prepares its popup: amount, price and a buy listener
 * that asks ItemPurchaserManager for the product. The drawn index selects the same position in
 * ids, values and costs, so the three arrays must stay in step. ShowGiftButton and OpenPanel work
 * on the gift button instead, the first by revealing its holder and the second by clicking it.
 */
#include "game/store/SpecialOfferManager.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "game/store/ItemPurchaserManager.h"
#include "game/store/PriceText.h"

namespace game {

void SpecialOfferManager::OnCreated() {
    PublishInstance();
    // One draw from the shared generator: it advances the session's sequence, so the rounds that follow draw after it.
    chosenOffer = engine().random().Range(0, static_cast<int>(ids.size()));
    // The index is used below without a check, so it has to lie between 0 and 4. A draw of 2 sells
    // 80k_special, shows 80000 and takes its price from the cost 9.
    const size_t chosen = static_cast<size_t>(chosenOffer);
    if (engine::Text* text = amount.Get()) text->text = std::to_string(values[chosen]);
    if (engine::Text* text = cost.Get()) text->text = PriceText(costs[chosen]);
    // The captured id is a view of a string literal, so it stays valid for as long as the listener
    // exists. The handle makes a click do nothing once the manager is gone.
    if (engine::Button* buy = buyButton.Get())
        buyListener_ = buy->clicked.Add([self = handleAs<SpecialOfferManager>(), id = ids[chosen]] {
            if (SpecialOfferManager* offer = self.Get())
                if (ItemPurchaserManager* purchaser = ItemPurchaserManager::Instance(offer->engine()))
                    purchaser->BuyProductID(id);
        });
}

void SpecialOfferManager::OnDestroyed() { RetractInstance(); }

void SpecialOfferManager::ShowGiftButton() {
    // This panel is the gift button's holder, not the offer popup, so activating it does not open
    // the offer.
    if (engine::SceneObject* holder = panel.Get())
        holder->SetActive(true);
    else
        engine().log().Error("SpecialOfferManager on " + object().path() + ": no panel is set, so the gift button cannot be shown");
}

void SpecialOfferManager::OpenPanel() {
    // Opening goes through the button's own click, so whatever the layout attached to it runs as
    // it does for the player. This method does not set IsShowing itself.
    if (engine::Button* button = giftButton.Get())
        button->Click();
    else
        engine().log().Error("SpecialOfferManager on " + object().path() + ": no giftButton is set, so the offer cannot open");
}

void SpecialOfferManager::Register(engine::Registry& registry) {
    // The getters for ids, values and costs build new vectors at each read, so changing a returned
    // list leaves the constant arrays untouched.
    registry.Add<SpecialOfferManager>()
        .StaticField("IsShowing", &SpecialOfferManager::Statics::IsShowing)
        .StaticProperty("Instance", [](engine::Engine& e) { return SpecialOfferManager::InstanceHandle(e); })
        .Field("giftButton", &SpecialOfferManager::giftButton)
        .Field("panel", &SpecialOfferManager::panel)
        .Operation("Show", &SpecialOfferManager::Show)
        .Operation("Hide", &SpecialOfferManager::Hide)
        .Operation("ShowGiftButton", &SpecialOfferManager::ShowGiftButton)
        .Operation("OpenPanel", &SpecialOfferManager::OpenPanel)
        .Field("cost", &SpecialOfferManager::cost)
        .Field("amount", &SpecialOfferManager::amount)
        .Field("buyButton", &SpecialOfferManager::buyButton)
        .Field("chosenOffer", &SpecialOfferManager::chosenOffer)
        .StaticProperty("ids", [] { return std::vector<std::string>(SpecialOfferManager::ids.begin(), SpecialOfferManager::ids.end()); })
        .StaticProperty("values", [] { return std::vector<int32_t>(SpecialOfferManager::values.begin(), SpecialOfferManager::values.end()); })
        .StaticProperty("costs", [] { return std::vector<int32_t>(SpecialOfferManager::costs.begin(), SpecialOfferManager::costs.end()); });
}

}  // namespace game
