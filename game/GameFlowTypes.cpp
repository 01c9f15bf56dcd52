/*
 * Gives the registry string names for members of the game manager, the database and the popup
 * manager. Each string is separate from the member pointer beside it, so renaming a C++ member
 * leaves the registered name as it was, while editing the string changes it for whatever looks it
 * up.
 */
#include "game/GameFlowTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "game/ui/Database.h"
#include "game/ui/GameManager.h"
#include "game/ui/OnEnableSetBackButtonAction.h"
#include "game/ui/PopupManager.h"

namespace game {

// No engine is at hand here, so the static properties are functions that take one and find the
// instance or the statics through it when called.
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

    // The three sources are registered per object, through member pointers; only Instance goes
    // through the engine.
    registry.Add<Database>()
        .Field("buttonPressSource", &Database::buttonPressSource)
        .Field("timerEndSource", &Database::timerEndSource)
        .Field("powerupPurchase", &Database::powerupPurchase)
        .StaticProperty("Instance", [](engine::Engine& e) { return Database::InstanceHandle(e); });

    // WaitUntilClick needs a lambda because calling it only yields a routine, which must be handed
    // to StartRoutine on the same popup manager; the other operations bind their methods directly.
    registry.Add<PopupManager>()
        .StaticField("IsShowing", &PopupManager::Statics::IsShowing)
        .StaticProperty("Instance", [](engine::Engine& e) { return PopupManager::InstanceHandle(e); })
        .Field("popupPanel", &PopupManager::popupPanel)
        .Field("panels", &PopupManager::panels)
        .Property("counter", &PopupManager::counter)
        .Operation("Instance_OnLevelStart", &PopupManager::Instance_OnLevelStart)
        .Operation("WaitUntilClick", [](PopupManager& popups) { popups.StartRoutine(popups.WaitUntilClick()); });
}

}  // namespace game
