#pragma once
// Registers the screen, HUD and sound components of the game scene (UIManager, the coin gain panel, the click sound,
// the animation sound and the music fade) and the small scene behaviours with the registry.
namespace engine {
class Registry;
}

namespace game {

void RegisterUiTypes(engine::Registry& registry);

}  // namespace game
