#pragma once
// Registers the store's components with the registry: purchases, coin offers, adverts, the settings actions and
// the scene's house-advert stage, purchase prompt and share notice. Each declares its own members beside it.
namespace engine {
class Registry;
}

namespace game {

void RegisterStoreTypes(engine::Registry& registry);

}  // namespace game
