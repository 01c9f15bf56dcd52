#pragma once
// Registers the game's component types and records with the registry, so scenes can author them and the driver can
// read and set their members by name.
namespace engine {
class Registry;
}

namespace game {

void RegisterGameTypes(engine::Registry& registry);

}  // namespace game
