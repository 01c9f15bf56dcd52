#pragma once
// Reports finished and reported puzzles to the analytics service:
//   won       progression event, complete, "Level Win: 12"
//   lost      progression event, fail,     "Level Lost: 12"
//   reported  custom event,                "Level Reported: 12"
// where 12 is the puzzle's catalogue index. The service is initialised when the component starts. The reports are
// static, so the round and the screens call them without a reference; they go to the analytics service of the
// given engine's GameServices (nothing is sent when there is none, and nothing comes back either way).
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class GA_EventsManager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GA_EventsManager";

    static void OnWinLevel(engine::Engine& engine, int levelIndex);
    static void OnLoseLevel(engine::Engine& engine, int levelIndex);
    static void ReportLevel(engine::Engine& engine, int levelIndex);

    // The event texts, for the reports and their tests.
    static std::string WinEventName(int levelIndex);
    static std::string LoseEventName(int levelIndex);
    static std::string ReportEventName(int levelIndex);

    static void Register(engine::Registry& registry);

protected:
    void OnStart() override;
};

}  // namespace game
