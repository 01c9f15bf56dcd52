#include "game/GameFlowTypes.h"

#include "engine/reflect/Registry.h"
#include "game/online/GA_EventsManager.h"
#include "game/store/AdvertisementManager.h"
#include "game/store/SpecialOfferManager.h"
#include "game/ui/Database.h"
#include "game/ui/GameManager.h"
#include "game/ui/PopupManager.h"

namespace game {

void RegisterGameFlowTypes(engine::Registry& registry) {
    registry.Add<GameManager>()
        .StaticField("IsGameRunning", &GameManager::IsGameRunning)
        .StaticField("IsGamePaused", &GameManager::IsGamePaused)
        .StaticField("IsWideScreen", &GameManager::IsWideScreen)
        .StaticProperty("Instance", [] { return GameManager::InstanceHandle(); })
        .StaticOperation("PlayGame", &GameManager::PlayGame)
        .StaticOperation("StopGame", &GameManager::StopGame)
        .Operation("PlayButton", &GameManager::PlayButton)
        .Operation("StopGameButton", &GameManager::StopGameButton)
        .Operation("TogglePauseGame", &GameManager::TogglePauseGame);

    registry.Add<Database>()
        .Field("buttonPressSource", &Database::buttonPressSource)
        .Field("timerEndSource", &Database::timerEndSource)
        .Field("powerupPurchase", &Database::powerupPurchase)
        .StaticProperty("Instance", [] { return Database::InstanceHandle(); });

    registry.Add<GA_EventsManager>()
        .StaticOperation("OnWinLevel", &GA_EventsManager::OnWinLevel)
        .StaticOperation("OnLoseLevel", &GA_EventsManager::OnLoseLevel)
        .StaticOperation("ReportLevel", &GA_EventsManager::ReportLevel);

    registry.Add<PopupManager>()
        .StaticField("IsShowing", &PopupManager::IsShowing)
        .StaticProperty("Instance", [] { return PopupManager::InstanceHandle(); });

    registry.Add<SpecialOfferManager>()
        .StaticField("IsShowing", &SpecialOfferManager::IsShowing)
        .StaticProperty("Instance", [] { return SpecialOfferManager::InstanceHandle(); })
        .Field("giftButton", &SpecialOfferManager::giftButton)
        .Field("panel", &SpecialOfferManager::panel)
        .Operation("Show", &SpecialOfferManager::Show)
        .Operation("Hide", &SpecialOfferManager::Hide)
        .Operation("ShowGiftButton", &SpecialOfferManager::ShowGiftButton)
        .Operation("OpenPanel", &SpecialOfferManager::OpenPanel);

    registry.Add<AdvertisementManager>()
        .StaticProperty("Instance", [] { return AdvertisementManager::InstanceHandle(); })
        .StaticOperation("IsVideoReady", &AdvertisementManager::IsVideoReady)
        // From a script or a layout there is no callback to give; the reports then go to the do-nothing one.
        .StaticOperation("ShowVideo", [] { AdvertisementManager::ShowVideo(nullptr); });
}

}  // namespace game
