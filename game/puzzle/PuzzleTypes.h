#pragma once
// Registers the word puzzle's types with the registry: the puzzle and progress records, the catalogue's holder, the
// power-up buttons and the round controller. Each type declares its own members beside it.
namespace engine {
class Registry;
}

namespace game {

void RegisterPuzzleTypes(engine::Registry& registry);

}  // namespace game
