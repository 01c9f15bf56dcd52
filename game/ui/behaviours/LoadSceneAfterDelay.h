#pragma once
// The splash screen's way on: `delay` seconds of game time after it starts, the game scene (build index 1) replaces
// the open one. Once per start.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/routine/Routine.h"

namespace engine {
class Registry;
}

namespace game {

class LoadSceneAfterDelay : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "LoadSceneAfterDelay";
    static constexpr int kGameScene = 1;

    float delay = 2;

    static void Register(engine::Registry& registry);

protected:
    void OnStart() override;

private:
    engine::Routine LoadAfterDelay();
};

}  // namespace game
