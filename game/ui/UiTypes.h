#pragma once
// Registers the screen, HUD and sound components of the game scene (UIManager, the coin gain panel, the shared audio
// sources and the click sound) with the registry.
namespace engine {
class Registry;
}

namespace game {

void RegisterUiTypes(engine::Registry& registry);

}  // namespace game
