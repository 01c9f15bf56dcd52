#include "game/store/StoreTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "game/store/HouseAdvertStage.h"
#include "game/store/IAPButton.h"
#include "game/store/ItemPurchaserManager.h"
#include "game/store/PurchasePromptPanel.h"
#include "game/store/SettingsButton.h"
#include "game/store/ShareNotice.h"
#include "game/store/ShopManager.h"

namespace game {

void RegisterStoreTypes(engine::Registry& registry) {
    using Purchaser = ItemPurchaserManager;
    registry.Add<Purchaser>()
        .StaticProperty("Instance", [](engine::Engine& e) { return Purchaser::InstanceHandle(e); })
        .StaticProperty("iapItems", [] { return Purchaser::CatalogueJson(); })
        .StaticProperty("coinsAmount",
                        [] { return std::vector<int32_t>(Purchaser::kCoinsAmount.begin(), Purchaser::kCoinsAmount.end()); })
        // Events are not values: the driver sees how many handlers it holds (the do-nothing one included).
        .StaticProperty("OnIAPInitialize",
                        [](engine::Engine& e) { return Purchaser::Static(e).OnIAPInitialize.HandlerCount(); })
        .Operation("IsInitialized", &Purchaser::IsInitialized)
        // A text buys by identifier, a number by catalogue position.
        .Operation("BuyProductID", [](Purchaser& p, nlohmann::json product) { p.Buy(product); })
        .Operation("RestorePurchases", &Purchaser::RestorePurchases);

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

    IAPButton::Register(registry);

    registry.Add<SettingsButton>()
        .Field("buttonKey", &SettingsButton::buttonKey)
        .Field("androidStoreURL", &SettingsButton::androidStoreURL)
        .Field("rewardOnFocus", &SettingsButton::rewardOnFocus)
        .Operation("OpenUrl", &SettingsButton::OpenUrl)
        .Operation("OpenUrlWithReward", &SettingsButton::OpenUrlWithReward)
        .Operation("ShareGame", &SettingsButton::ShareGame)
        .Operation("RateGame", &SettingsButton::RateGame)
        .Operation("RestorePurchases", &SettingsButton::RestorePurchases)
        .Operation("WatchVideoGet200", &SettingsButton::WatchVideoGet200);

    registry.Add<HouseAdvertStage>()
        .Field("banner", &HouseAdvertStage::banner)
        .Field("interstitial", &HouseAdvertStage::interstitial)
        .Field("rewarded", &HouseAdvertStage::rewarded)
        .Field("countdownText", &HouseAdvertStage::countdownText)
        .Field("watchedNote", &HouseAdvertStage::watchedNote)
        .Field("rewardSeconds", &HouseAdvertStage::rewardSeconds)
        .Field("remaining", &HouseAdvertStage::remaining)
        .Operation("CloseCard", &HouseAdvertStage::CloseCard);

    ShareNotice::Register(registry);

    registry.Add<PurchasePromptPanel>()
        .Field("panel", &PurchasePromptPanel::panel)
        .Field("productText", &PurchasePromptPanel::productText)
        .Operation("Confirm", &PurchasePromptPanel::Confirm)
        .Operation("Cancel", &PurchasePromptPanel::Cancel);
}

}  // namespace game
