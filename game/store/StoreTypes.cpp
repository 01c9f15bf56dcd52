/*
 * Makes the store's nine component types known to the registry by calling each one's own Register
 * in turn. It keeps no state, and a component added to the store needs its header and a call here
 * to join this pass.
 */
#include "game/store/StoreTypes.h"

#include "game/store/AdvertisementManager.h"
#include "game/store/HouseAdvertStage.h"
#include "game/store/IAPButton.h"
#include "game/store/ItemPurchaserManager.h"
#include "game/store/PurchasePromptPanel.h"
#include "game/store/SettingsButton.h"
#include "game/store/ShareNotice.h"
#include "game/store/ShopManager.h"
#include "game/store/SpecialOfferManager.h"

namespace game {

void RegisterStoreTypes(engine::Registry& registry) {
    SpecialOfferManager::Register(registry);
    AdvertisementManager::Register(registry);
    ItemPurchaserManager::Register(registry);
    ShopManager::Register(registry);
    IAPButton::Register(registry);
    SettingsButton::Register(registry);
    HouseAdvertStage::Register(registry);
    ShareNotice::Register(registry);
    PurchasePromptPanel::Register(registry);
}

}  // namespace game
