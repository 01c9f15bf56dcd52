#include "game/ui/GameManager.h"

#include "engine/core/Engine.h"

namespace game {

void GameManager::PlayGame() {
    IsGameRunning = true;
    OnGameStart.Raise();
}

void GameManager::StopGame() {
    IsGameRunning = false;
    OnGameEnd.Raise();
}

bool GameManager::IsWide(ScreenSize screen) {
    if (screen.width <= 0 || screen.height <= 0) return false;
    const float ratio = static_cast<float>(screen.height) / static_cast<float>(screen.width);
    return ratio < kWideRatio;
}

void GameManager::OnCreated() { instance_ = handleAs<GameManager>(); }

void GameManager::OnStart() {
    engine().clock().targetFrameRate = kTargetFrameRate;
    if (GameServices* services = GameServices::Of(engine())) {
        IsWideScreen = IsWide(services->screen());
        // The display may change shape while the game runs (a window resized, a device turned).
        services_ = services->handleAs<GameServices>();
        screenResized_ = services->display().resized.Add([](engine::Vec2 size) {
            IsWideScreen = IsWide(ScreenSize{static_cast<int>(size.x), static_cast<int>(size.y)});
        });
    } else {
        engine().log().Error("GameManager: no GameServices are installed, so the screen size is unknown; "
                             "IsWideScreen stays false");
        IsWideScreen = false;
    }
}

void GameManager::OnDestroyed() {
    if (GameServices* services = services_.Get()) services->display().resized.Remove(screenResized_);
    if (instance_.Get() == this) instance_.Reset();
}

}  // namespace game
