#pragma once
// Registers the game's managers of play flow, shared sounds, analytics, popups, offers and adverts (GameManager,
// Database, GA_EventsManager, PopupManager, SpecialOfferManager, AdvertisementManager) with the registry. Database's
// audio sources need the engine's audio types registered too.
namespace engine {
class Registry;
}

namespace game {

void RegisterGameFlowTypes(engine::Registry& registry);

}  // namespace game
