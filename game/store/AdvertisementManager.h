#pragma once
// The one component that talks to the advertising network: a banner during play, an interstitial after every second
// round, rewarded videos on request. The player's noAds flag, which every purchase sets, switches the banner and the
// interstitials off for good; rewarded videos stay.
//
// A rewarded video is settled here, whatever its network reports: the callback hears true once when a reward report
// comes, and false once when the video closed without one and no reward followed within kRewardGraceSeconds (some
// networks report the reward after the close). A reward that comes later still is paid (true, once); nothing else
// reaches the callback until the next ShowVideo.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SingleInstance.h"
#include "engine/event/Subscription.h"
#include "services/advertising/Advertising.h"

namespace engine {
class Registry;
}

namespace game {

class AdvertisementManager : public engine::Component,
                             public engine::SingleInstance<AdvertisementManager>,
                             private services::AdvertisingListener {
public:
    static constexpr std::string_view kTypeName = "AdvertisementManager";
    static constexpr double kRewardGraceSeconds = 1.0;
    using VideoCallback = std::function<void(bool rewarded)>;

    // Instance(engine) is set when the manager is created; null once it is gone.

    int32_t matchCounter = 0;  // rounds started since the manager was created

    // The build's advertising identifiers (the settings' android set is the one used; the ios set is held beside it).
    static std::string GetAppID(const engine::Engine& engine);
    static std::string GetBannerID(const engine::Engine& engine);
    static std::string GetInterstitialID(const engine::Engine& engine);
    static std::string GetRewardedVideoID(const engine::Engine& engine);

    static void ShowBanner(engine::Engine& engine);
    static void HideBanner(engine::Engine& engine);
    static void ShowInterstitial(engine::Engine& engine);
    static bool IsVideoReady(const engine::Engine& engine);
    static bool IsInterstitialReady(const engine::Engine& engine);
    // Plays a rewarded video; the callback (a do-nothing one when empty) is stored whether or not one can be shown,
    // and hears the video's outcome as settled above. With none ready nothing is shown and nothing is called now.
    static void ShowVideo(engine::Engine& engine, VideoCallback callback);

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    void OnRewardEarned() override;
    void OnAdvertClosed(services::AdvertKind kind) override;

    services::Advertising* Network() const;
    bool NoAds() const;
    void Load(services::AdvertKind kind);
    void OnRoundStart();
    void OnRoundEnd();
    void Settle(bool rewarded);
    engine::Routine SettleAfterGrace();

    VideoCallback callback;
    // The latest ShowVideo's outcome so far.
    bool rewardPaid_ = false;
    bool closedPaid_ = false;
    engine::RoutineHandle grace_;
    engine::Subscription levelStart_, levelWin_, levelLose_;
};

}  // namespace game
