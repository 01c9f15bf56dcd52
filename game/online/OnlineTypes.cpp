/*
 * Binds the sponsor code screen's references, state and calls to the names used by scenes and the
 * driver. The fields can be authored, while sponsorNames and codeToCollect have readers only,
 * because SpecialCodesManager fills them itself as the download goes on. StartDownloadThread
 * returns once the routine is started, so a driver follows progress by reading chosenIndex (-1
 * while no code is chosen) and codeToCollect.
 */
#include "game/online/OnlineTypes.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "game/online/SpecialCodesManager.h"
#include "game/online/StartDownloadingNamesFromDatabaseOnStart.h"

namespace game {

void RegisterOnlineTypes(engine::Registry& registry) {
    registry.Add<SpecialCodesManager>()
        .Field("specialCodeInputText", &SpecialCodesManager::specialCodeInputText)
        .Field("sponsorImage", &SpecialCodesManager::sponsorImage)
        .Field("checkButton", &SpecialCodesManager::checkButton)
        .Field("specialCodeInputPanel", &SpecialCodesManager::specialCodeInputPanel)
        .Field("specialCodeEnteredPanel", &SpecialCodesManager::specialCodeEnteredPanel)
        .Field("loadingPanel", &SpecialCodesManager::loadingPanel)
        .Field("messageText", &SpecialCodesManager::messageText)
        // Absent until the database answered: null then.
        .Property("sponsorNames",
                  [](const SpecialCodesManager& m) {
                      // An answer without codes reads as an empty array, which keeps it apart from
                      // the null of no answer yet.
                      return m.sponsorNames ? nlohmann::json(*m.sponsorNames) : nlohmann::json();
                  })
        .Field("sponsorImageURLs", &SpecialCodesManager::sponsorImageURLs)
        .Field("chosenIndex", &SpecialCodesManager::chosenIndex)
        .Property("codeToCollect", [](const SpecialCodesManager& m) { return m.codeToCollect(); })
        .StaticProperty("Instance", [](engine::Engine& e) { return SpecialCodesManager::InstanceHandle(e); })
        .Operation("CheckSpecialCode", &SpecialCodesManager::CheckSpecialCode)
        .Operation("StartDownloadThread", &SpecialCodesManager::StartDownloadThread)
        .Operation("DownloadNames", &SpecialCodesManager::DownloadNames)
        .Operation("DownloadImageURLs", &SpecialCodesManager::DownloadImageURLs)
        .Operation("CollectSponsorReward", &SpecialCodesManager::CollectSponsorReward);

    // It has no members to bind; adding it lets a scene name the type.
    registry.Add<StartDownloadingNamesFromDatabaseOnStart>();
}

}  // namespace game
