#pragma once
// Registers the store's components (ItemPurchaserManager, ShopManager, IAPButton, SettingsButton and the scene's
// house-advert stage, purchase prompt and share notice) with the registry.
namespace engine {
class Registry;
}

namespace game {

void RegisterStoreTypes(engine::Registry& registry);

}  // namespace game
