#pragma once
// Registers the online components with the registry: the analytics reports and the sponsor codes.
namespace engine {
class Registry;
}

namespace game {

void RegisterOnlineTypes(engine::Registry& registry);

}  // namespace game
