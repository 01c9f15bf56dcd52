#pragma once
// Registers the game's managers of play flow, analytics, popups, offers and adverts (GameManager, GA_EventsManager,
// PopupManager, SpecialOfferManager, AdvertisementManager) with the registry.
namespace engine {
class Registry;
}

namespace game {

void RegisterGameFlowTypes(engine::Registry& registry);

}  // namespace game
