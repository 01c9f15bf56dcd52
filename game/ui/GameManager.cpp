#include "game/ui/GameManager.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Key.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/PointerDispatcher.h"
#include "game/ui/OnEnableSetBackButtonAction.h"
#include "game/ui/UIManager.h"

namespace game {

void GameManager::PlayGame(engine::Engine& engine) {
    Statics& statics = Static(engine);
    statics.IsGameRunning = true;
    statics.OnGameStart.Raise();
}

void GameManager::StopGame(engine::Engine& engine) {
    Statics& statics = Static(engine);
    statics.IsGameRunning = false;
    statics.OnGameEnd.Raise();
}

bool GameManager::IsWide(ScreenSize screen) {
    if (screen.width <= 0 || screen.height <= 0) return false;
    const float ratio = static_cast<float>(screen.height) / static_cast<float>(screen.width);
    return ratio < kWideRatio;
}

void GameManager::OnCreated() { PublishInstance(); }

void GameManager::OnStart() {
    engine().clock().targetFrameRate = kTargetFrameRate;
    bool& wide = Static(engine()).IsWideScreen;
    if (GameServices* services = GameServices::Of(engine())) {
        wide = IsWide(services->screen());
        // The display may change shape while the game runs (a window resized, a device turned).
        screenResized_ = services->display().resized.Add([&wide](engine::Vec2 size) {
            wide = IsWide(ScreenSize{static_cast<int>(size.x), static_cast<int>(size.y)});
        });
    } else {
        engine().log().Error("GameManager: no GameServices are installed, so the screen size is unknown; "
                             "IsWideScreen stays false");
        wide = false;
    }
}

void GameManager::AddButtonAction(engine::Engine& engine, OnEnableSetBackButtonAction& onEnableSetBackButtonAction) {
    auto& list = Static(engine).backButtonActions;
    // The list outlives scenes; entries of a scene gone are of no use to any back press.
    std::erase_if(list, [](const auto& entry) { return !entry.Alive(); });
    const bool listed = std::any_of(list.begin(), list.end(), [&](const auto& entry) {
        return entry.Get() == &onEnableSetBackButtonAction;
    });
    if (!listed) list.push_back(onEnableSetBackButtonAction.handleAs<OnEnableSetBackButtonAction>());
}

void GameManager::OnFrame() {
    const GameServices* services = GameServices::Of(engine());
    if (!services || !services->input().KeyWentDown(engine::Key::Escape)) return;
    // A screen sliding in has switched UI input off; the press is dropped, not kept for later.
    if (const engine::PointerDispatcher* input = UIManager::eventSystem(engine()); input && !input->enabled) return;
    PressBack();
}

void GameManager::PressBack() {
    auto& list = Static(engine()).backButtonActions;
    if (list.empty()) {
        engine().RequestQuit();
        return;
    }
    while (!list.empty()) {
        const engine::Handle<OnEnableSetBackButtonAction> entry = list.back();
        list.pop_back();
        const OnEnableSetBackButtonAction* target = entry.Get();
        // Passed over: clicked with the pointer, gone with its scene, or no longer on screen because its panel was
        // closed some other way (pressing it then would run a continue button a second time, say).
        if (!target || target->IsDestroyed() || target->clicked || !target->object().activeInHierarchy()) continue;
        if (UIManager* ui = UIManager::Instance(engine())) ui->ResetTriggerAnimations();
        if (engine::Button* button = target->button.Get())
            button->RunListeners();  // as a click would, whether or not it is interactable
        else
            engine().log().Error("Back key: " + target->object().path() + " has no Button to press");
        return;
    }
}

void GameManager::OnDestroyed() {
    screenResized_.Reset();
    RetractInstance();
}

void GameManager::Register(engine::Registry& registry) {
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
}

}  // namespace game
