#include "game/ui/behaviours/LoadSceneAfterDelay.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/routine/Wait.h"

namespace game {

void LoadSceneAfterDelay::OnStart() { StartRoutine(LoadAfterDelay()); }

engine::Routine LoadSceneAfterDelay::LoadAfterDelay() {
    co_await engine::ScaledSecondsWait(delay);
    std::string error;
    // A game scene that cannot load leaves the splash up; the line says why.
    if (!engine().LoadScene(kGameScene, &error))
        engine().log().Error("LoadSceneAfterDelay: the game scene cannot be opened: " + error);
}

void LoadSceneAfterDelay::Register(engine::Registry& registry) {
    registry.Add<LoadSceneAfterDelay>().Field("delay", &LoadSceneAfterDelay::delay);
}

}  // namespace game
