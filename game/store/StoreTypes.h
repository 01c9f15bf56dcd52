#pragma once
// Registers the store's components (ItemPurchaserManager, ShopManager, IAPButton, SettingsButton and the scene's
// house-advert stage and purchase prompt) with the registry.
namespace engine {
class Registry;
}

namespace game {

void RegisterStoreTypes(engine::Registry& registry);

}  // namespace game
