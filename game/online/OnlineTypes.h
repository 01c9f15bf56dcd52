#pragma once
// Registers the sponsor codes' components (SpecialCodesManager, StartDownloadingNamesFromDatabaseOnStart).
namespace engine {
class Registry;
}

namespace game {

void RegisterOnlineTypes(engine::Registry& registry);

}  // namespace game
