/*
 * Hands the registry to each online component's own static Register; a component added to this
 * group needs its line here too.
 */
#include "game/online/OnlineTypes.h"

#include "game/online/GA_EventsManager.h"
#include "game/online/SpecialCodesManager.h"
#include "game/online/StartDownloadingNamesFromDatabaseOnStart.h"

namespace game {

void RegisterOnlineTypes(engine::Registry& registry) {
    GA_EventsManager::Register(registry);
    SpecialCodesManager::Register(registry);
    StartDownloadingNamesFromDatabaseOnStart::Register(registry);
}

}  // namespace game
