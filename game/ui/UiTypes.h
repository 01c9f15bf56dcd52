#pragma once
// Registers the game scene's play flow, screens, HUD, popups and sound components with the registry, and the small
// scene behaviours of ui/behaviours. Each declares its own members beside it; Database's audio sources need the
// engine's audio types registered too.
namespace engine {
class Registry;
}

namespace game {

void RegisterUiTypes(engine::Registry& registry);

}  // namespace game
