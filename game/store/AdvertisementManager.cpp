#include "game/store/AdvertisementManager.h"

namespace game {

void AdvertisementManager::OnCreated() { PublishInstance(); }

void AdvertisementManager::OnDestroyed() { RetractInstance(); }

bool AdvertisementManager::IsVideoReady() {
    // No advertising network is wired in yet, so no rewarded video ever finishes loading.
    return false;
}

void AdvertisementManager::ShowVideo(engine::Engine& engine, VideoCallback callback) {
    if (!callback) callback = [](bool) {};
    AdvertisementManager* manager = Instance(engine);
    if (!manager) return;  // no manager in the scene: nothing can show a video or hear its reports
    // Stored even when nothing can be shown: a later report of any video reaches the latest caller.
    manager->callback = std::move(callback);
    // With no video loaded nothing is shown and nothing is called; there is no network yet to load one.
}

}  // namespace game
