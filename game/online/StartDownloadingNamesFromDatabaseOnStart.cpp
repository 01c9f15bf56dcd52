/*
 * Starts the download of SpecialCodesManager each time the component is activated. The manager is
 * looked up at that moment; a scene without one gets an error line and no download.
 */
#include "game/online/StartDownloadingNamesFromDatabaseOnStart.h"

#include "engine/reflect/Registry.h"
#include "game/online/SpecialCodesManager.h"

namespace game {

void StartDownloadingNamesFromDatabaseOnStart::OnActivated() {
    if (SpecialCodesManager* codes = SpecialCodesManager::Instance(engine()))
        codes->StartDownloadThread();
    else
        engine().log().Error("StartDownloadingNamesFromDatabaseOnStart: the scene has no SpecialCodesManager");
}

void StartDownloadingNamesFromDatabaseOnStart::Register(engine::Registry& registry) {
    registry.Add<StartDownloadingNamesFromDatabaseOnStart>();
}

}  // namespace game
