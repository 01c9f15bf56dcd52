#pragma once
// Registers the word puzzle's components (the round controller) with the registry: every field, property and
// operation by name, private steps included, so scenes can author them and the driver can reach them.
namespace engine {
class Registry;
}

namespace game {

void RegisterPuzzleTypes(engine::Registry& registry);

}  // namespace game
