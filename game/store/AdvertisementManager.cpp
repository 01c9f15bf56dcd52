#include "game/store/AdvertisementManager.h"

namespace game {

void AdvertisementManager::OnCreated() { instance_ = handleAs<AdvertisementManager>(); }

void AdvertisementManager::OnDestroyed() {
    if (instance_.Get() == this) instance_.Reset();
}

bool AdvertisementManager::IsVideoReady() {
    // No advertising network is wired in yet, so no rewarded video ever finishes loading.
    return false;
}

void AdvertisementManager::ShowVideo(VideoCallback callback) {
    if (!callback) callback = [](bool) {};
    AdvertisementManager* manager = Instance();
    if (!manager) return;  // no manager in the scene: nothing can show a video or hear its reports
    // Stored even when nothing can be shown: a later report of any video reaches the latest caller.
    manager->callback = std::move(callback);
    // With no video loaded nothing is shown and nothing is called; there is no network yet to load one.
}

}  // namespace game
