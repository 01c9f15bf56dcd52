#include "game/ui/GameManager.h"

#include "engine/core/Engine.h"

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
    if (const GameServices* services = GameServices::Of(engine())) {
        wide = IsWide(services->screen());
    } else {
        engine().log().Error("GameManager: no GameServices are installed, so the screen size is unknown; "
                             "IsWideScreen stays false");
        wide = false;
    }
}

void GameManager::OnDestroyed() { RetractInstance(); }

}  // namespace game
