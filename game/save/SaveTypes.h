#pragma once
// Registers the saved player state with the registry: the record and the manager that loads and stores it.
namespace engine {
class Registry;
}

namespace game {

void RegisterSaveTypes(engine::Registry& registry);

}  // namespace game
