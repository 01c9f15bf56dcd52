#pragma once
// The one component that talks to the advertising network: a banner during play, an interstitial after every second
// round, rewarded videos on request. Until the network is wired in no advert is ever loaded, so no video is ready and
// ShowVideo shows nothing.
#include <functional>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SingleInstance.h"

namespace game {

class AdvertisementManager : public engine::Component, public engine::SingleInstance<AdvertisementManager> {
public:
    static constexpr std::string_view kTypeName = "AdvertisementManager";
    using VideoCallback = std::function<void(bool rewarded)>;

    // Instance(engine) is set when the manager is created; null once it is gone.

    // A rewarded video is loaded and can be shown.
    static bool IsVideoReady();
    // Plays a rewarded video on the engine's manager; the callback (a do-nothing one when empty) hears its reward
    // (true) and close (false) reports. It is stored on the manager whether or not a video can be shown; with none
    // ready nothing is shown and nothing is called.
    static void ShowVideo(engine::Engine& engine, VideoCallback callback);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    VideoCallback callback;
};

}  // namespace game
