#include "game/GameFlowTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "game/store/AdvertisementManager.h"
#include "game/store/SpecialOfferManager.h"
#include "game/ui/Database.h"
#include "game/ui/GameManager.h"
#include "game/ui/OnEnableSetBackButtonAction.h"
#include "game/ui/PopupManager.h"

namespace game {

void RegisterGameFlowTypes(engine::Registry& registry) {
    registry.Add<GameManager>()
        .StaticField("IsGameRunning", &GameManager::Statics::IsGameRunning)
        .StaticField("IsGamePaused", &GameManager::Statics::IsGamePaused)
        .StaticField("IsWideScreen", &GameManager::Statics::IsWideScreen)
        // Events are not values: the driver sees how many handlers each holds (the do-nothing one included).
        .StaticProperty("OnGameStart", [](engine::Engine& e) { return GameManager::Static(e).OnGameStart.HandlerCount(); })
        .StaticProperty("OnGameEnd", [](engine::Engine& e) { return GameManager::Static(e).OnGameEnd.HandlerCount(); })
        .StaticProperty("Instance", [](engine::Engine& e) { return GameManager::InstanceHandle(e); })
        .StaticOperation("PlayGame", &GameManager::PlayGame)
        .StaticOperation("StopGame", &GameManager::StopGame)
        .Operation("PlayButton", &GameManager::PlayButton)
        .Operation("StopGameButton", &GameManager::StopGameButton)
        .Operation("TogglePauseGame", &GameManager::TogglePauseGame)
        .StaticField("backButtonActions", &GameManager::Statics::backButtonActions)
        .StaticOperation("AddButtonAction", &GameManager::AddButtonAction);

    registry.Add<Database>()
        .Field("buttonPressSource", &Database::buttonPressSource)
        .Field("timerEndSource", &Database::timerEndSource)
        .Field("powerupPurchase", &Database::powerupPurchase)
        .StaticProperty("Instance", [](engine::Engine& e) { return Database::InstanceHandle(e); });

    registry.Add<PopupManager>()
        .StaticField("IsShowing", &PopupManager::Statics::IsShowing)
        .StaticProperty("Instance", [](engine::Engine& e) { return PopupManager::InstanceHandle(e); })
        .Field("popupPanel", &PopupManager::popupPanel)
        .Field("panels", &PopupManager::panels)
        .Property("counter", &PopupManager::counter)
        .Operation("Instance_OnLevelStart", &PopupManager::Instance_OnLevelStart)
        .Operation("WaitUntilClick", [](PopupManager& popups) { popups.StartRoutine(popups.WaitUntilClick()); });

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

    registry.Add<AdvertisementManager>()
        .StaticProperty("Instance", [](engine::Engine& e) { return AdvertisementManager::InstanceHandle(e); })
        .Field("matchCounter", &AdvertisementManager::matchCounter)
        .StaticProperty("ANDROID_AppID", [](engine::Engine& e) { return AdvertisementManager::GetAppID(e); })
        .StaticProperty("ANDROID_Banner", [](engine::Engine& e) { return AdvertisementManager::GetBannerID(e); })
        .StaticProperty("ANDROID_Interstitial", [](engine::Engine& e) { return AdvertisementManager::GetInterstitialID(e); })
        .StaticProperty("ANDROID_RewardedVideo", [](engine::Engine& e) { return AdvertisementManager::GetRewardedVideoID(e); })
        .StaticOperation("IsVideoReady", [](engine::Engine& e) { return AdvertisementManager::IsVideoReady(e); })
        .StaticOperation("IsInterstitialReady",
                         [](engine::Engine& e) { return AdvertisementManager::IsInterstitialReady(e); })
        .StaticOperation("ShowBanner", &AdvertisementManager::ShowBanner)
        .StaticOperation("HideBanner", &AdvertisementManager::HideBanner)
        .StaticOperation("ShowInterstitial", &AdvertisementManager::ShowInterstitial)
        // From a script or a layout there is no callback to give; the reports then go to the do-nothing one.
        .StaticOperation("ShowVideo", [](engine::Engine& e) { AdvertisementManager::ShowVideo(e, nullptr); });
}

}  // namespace game
