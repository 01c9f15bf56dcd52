#pragma once
// Holds the puzzle catalogue for the game scene. `levels` is filled before the first round: from the scene data, or
// replaced by the catalogue the app installed in GameServices (assets/levels.json, or the driver's boot `levels`).
// Scene levels that break a catalogue rule (see CatalogueLoader.h) are refused with one error line, leaving none.
// Entries are identified by position, so the order is part of the meaning of every stored progress list; nothing
// changes it at run time.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SingleInstance.h"
#include "game/puzzle/Level.h"

namespace engine {
class Registry;
}

namespace game {

class LevelDataManager : public engine::Component, public engine::SingleInstance<LevelDataManager> {
public:
    static constexpr std::string_view kTypeName = "LevelDataManager";

    // Instance(engine): the one created last, null when it is gone.

    std::vector<Level> levels;

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace game
