#pragma once
// Registers the small behaviours the layout puts on scene objects (round-start activation and random showing, fades,
// spinning, the random countdown text, the splash's scene change and the Arabic text fixer) with the registry.
namespace engine {
class Registry;
}

namespace game {

void RegisterBehaviourTypes(engine::Registry& registry);

}  // namespace game
