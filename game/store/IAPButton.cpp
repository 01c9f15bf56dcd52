#include "game/store/IAPButton.h"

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

}  // namespace game
