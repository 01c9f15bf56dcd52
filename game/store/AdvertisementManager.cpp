/*
 * Shows banners, interstitials and rewarded videos through the advertising service that
 * GameServices holds, with unit ids from the store settings. OnStart initializes the network,
 * requests the adverts and follows the round controller; from then on round starts and ends drive
 * the banner and the interstitial. A rewarded video runs from ShowVideo through the network's
 * reports to Settle, which calls the stored callback. The static functions work on the published
 * instance and do nothing, or answer false, without one. The noAds purchase stops banners and
 * interstitials from being shown, but not rewarded videos.
 */
#include "game/store/AdvertisementManager.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "game/GameServices.h"
#include "game/puzzle/LevelController.h"
#include "game/save/SaveDataManager.h"
#include "game/ui/GameManager.h"

namespace game {

namespace {

using services::AdvertKind;

// Null when no GameServices are installed, so IdOf checks before reading.
const services::AdvertIds* Ids(const engine::Engine& engine) {
    const GameServices* services = GameServices::Of(engine);
    return services ? &services->storeSettings().android : nullptr;
}

// The pointer to member picks which id to read, so one null check serves all four getters and
// Load. Without services the answer is empty, which OnStart and Load take as a reason to request
// nothing.
std::string IdOf(const engine::Engine& engine, std::string services::AdvertIds::*id) {
    const services::AdvertIds* ids = Ids(engine);
    return ids ? (*ids).*id : std::string();
}

}  // namespace

std::string AdvertisementManager::GetAppID(const engine::Engine& e) { return IdOf(e, &services::AdvertIds::app); }
std::string AdvertisementManager::GetBannerID(const engine::Engine& e) { return IdOf(e, &services::AdvertIds::banner); }
std::string AdvertisementManager::GetInterstitialID(const engine::Engine& e) {
    return IdOf(e, &services::AdvertIds::interstitial);
}
std::string AdvertisementManager::GetRewardedVideoID(const engine::Engine& e) {
    return IdOf(e, &services::AdvertIds::rewarded);
}

services::Advertising* AdvertisementManager::Network() const {
    GameServices* services = GameServices::Of(engine());
    return services ? &services->advertising() : nullptr;
}

// Without a save manager the answer is false, so adverts are shown as for a player who has bought
// nothing.
bool AdvertisementManager::NoAds() const {
    SaveDataManager* saves = SaveDataManager::Instance(engine());
    return saves && saves->SaveData().noAds;
}

void AdvertisementManager::OnCreated() { PublishInstance(); }

void AdvertisementManager::OnDestroyed() {
    // Checked before RetractInstance, while this manager can still be the published one. A manager
    // that is not the published one leaves the listener alone, as it may belong to another.
    if (IsPublishedInstance())
        if (services::Advertising* network = Network()) network->SetListener(nullptr);
    RetractInstance();
}

void AdvertisementManager::Load(AdvertKind kind) {
    services::Advertising* network = Network();
    // Indexed by the numeric value of AdvertKind, so the order here must match the enum's;
    // otherwise one kind would be requested with another's unit.
    static constexpr std::string services::AdvertIds::*kUnits[] = {
        &services::AdvertIds::banner, &services::AdvertIds::interstitial, &services::AdvertIds::rewarded};
    const std::string unit = IdOf(engine(), kUnits[static_cast<size_t>(kind)]);
    if (!network || unit.empty()) return;  // the settings name no unit: that advert is never requested
    const bool top = GameManager::Static(engine()).IsWideScreen;
    network->Load(kind, unit, top ? services::BannerPosition::Top : services::BannerPosition::Bottom);
}

void AdvertisementManager::OnStart() {
    services::Advertising* network = Network();
    const std::string app = GetAppID(engine());
    // Without a network or an app id the manager stays idle: it follows no rounds and hears no
    // reports.
    if (!network || app.empty()) return;
    network->Initialize(app);
    Load(AdvertKind::Banner);  // whatever noAds says; it is only never shown then
    Load(AdvertKind::Interstitial);
    Load(AdvertKind::Rewarded);
    ShowBanner(engine());
    if (LevelController* levels = LevelController::Instance(engine())) {
        levelStart_ = levels->OnLevelStart.Add([this] { OnRoundStart(); });
        levelLose_ = levels->OnLevelLose.Add([this] { OnRoundEnd(); });
        levelWin_ = levels->OnLevelWin.Add([this] { OnRoundEnd(); });
    }
    network->SetListener(this);
}

void AdvertisementManager::OnRoundStart() {
    // Counts every round start, a replaced question's too, and also while noAds is set.
    ++matchCounter;
    if (!NoAds()) ShowBanner(engine());
}

void AdvertisementManager::OnRoundEnd() {
    // Only an even count shows an interstitial: a start that moves the counter from 2 to 3 ends
    // without one, the next moves it to 4 and its end, won or lost, shows one.
    if (!NoAds() && matchCounter % 2 == 0) ShowInterstitial(engine());
}

void AdvertisementManager::ShowBanner(engine::Engine& engine) {
    AdvertisementManager* manager = Instance(engine);
    if (!manager || manager->NoAds()) return;
    if (services::Advertising* network = manager->Network()) network->Show(AdvertKind::Banner);
}

void AdvertisementManager::HideBanner(engine::Engine& engine) {
    AdvertisementManager* manager = Instance(engine);
    if (!manager) return;
    if (services::Advertising* network = manager->Network()) network->Hide(AdvertKind::Banner);
}

void AdvertisementManager::ShowInterstitial(engine::Engine& engine) {
    AdvertisementManager* manager = Instance(engine);
    if (!manager || manager->NoAds()) return;
    services::Advertising* network = manager->Network();
    // Shown only if already loaded; a round end never waits for an advert, it just passes without
    // one.
    if (network && network->IsLoaded(AdvertKind::Interstitial)) network->Show(AdvertKind::Interstitial);
}

bool AdvertisementManager::IsVideoReady(const engine::Engine& engine) {
    const AdvertisementManager* manager = Instance(engine);
    const services::Advertising* network = manager ? manager->Network() : nullptr;
    return network && network->IsLoaded(AdvertKind::Rewarded);
}

bool AdvertisementManager::IsInterstitialReady(const engine::Engine& engine) {
    const AdvertisementManager* manager = Instance(engine);
    const services::Advertising* network = manager ? manager->Network() : nullptr;
    return network && network->IsLoaded(AdvertKind::Interstitial);
}

// The callback gets true for an earned reward and false for a video closed without one. When no
// video is loaded it is kept but not called here, so callers can ask IsVideoReady first.
void AdvertisementManager::ShowVideo(engine::Engine& engine, VideoCallback callback) {
    if (!callback) callback = [](bool) {};
    AdvertisementManager* manager = Instance(engine);
    if (!manager) return;  // no manager in the scene: nothing can show a video or hear its reports
    // Stored even when nothing can be shown: a later report of any video reaches the latest caller.
    manager->callback = std::move(callback);
    manager->rewardPaid_ = false;
    manager->closedPaid_ = false;
    // Ends the wait left by an earlier video, which would otherwise report that video's close to
    // the new caller as false.
    manager->StopRoutine(manager->grace_);
    services::Advertising* network = manager->Network();
    if (network && network->IsLoaded(AdvertKind::Rewarded)) network->Show(AdvertKind::Rewarded);
}

// Pays at most once per ShowVideo. Stopping the wait keeps a false from following the true. Only
// rewardPaid_ is tested, so a reward arriving after the wait has run out still reaches the
// callback as true.
void AdvertisementManager::OnRewardEarned() {
    if (rewardPaid_) return;
    StopRoutine(grace_);
    Settle(true);
}

void AdvertisementManager::OnAdvertClosed(AdvertKind kind) {
    // Requests the next one at once, so that a later round end finds it loaded.
    if (kind == AdvertKind::Interstitial) Load(AdvertKind::Interstitial);
    if (kind != AdvertKind::Rewarded) return;
    Load(AdvertKind::Rewarded);  // the next video loads before this one is settled
    // A close after settling, or a second close during the wait, starts no new wait.
    if (rewardPaid_ || closedPaid_ || (grace_.Valid() && !grace_.Done())) return;
    // The close may be reported before the reward, so it is not taken as a refusal until
    // kRewardGraceSeconds have passed.
    grace_ = StartRoutine(SettleAfterGrace());
}

engine::Routine AdvertisementManager::SettleAfterGrace() {
    co_await engine::ScaledSecondsWait{kRewardGraceSeconds};
    // Both flags are read again because a report may have settled the video during the wait.
    if (!rewardPaid_ && !closedPaid_) Settle(false);
}

// The flag is set before the callback runs. If the callback calls ShowVideo, that clears both
// flags for the new video; setting the flag afterwards would mark the new video as already
// settled.
void AdvertisementManager::Settle(bool rewarded) {
    (rewarded ? rewardPaid_ : closedPaid_) = true;
    // A copy: the callback may start another video, which replaces the stored one.
    const VideoCallback call = callback;
    if (call) call(rewarded);
    engine().log().Info(rewarded ? "Rewarded video finished: the reward is given"
                                 : "Rewarded video closed without a reward");
}

void AdvertisementManager::Register(engine::Registry& registry) {
    // The ids are given a getter alone, while matchCounter is registered as a field; changing its
    // parity changes which round ends show an interstitial.
    registry.Add<AdvertisementManager>()
        .StaticProperty("Instance", [](engine::Engine& e) { return AdvertisementManager::InstanceHandle(e); })
        .Field("matchCounter", &AdvertisementManager::matchCounter)
        .StaticProperty("ANDROID_AppID", [](engine::Engine& e) { return AdvertisementManager::GetAppID(e); })
        .StaticProperty("ANDROID_Banner", [](engine::Engine& e) { return AdvertisementManager::GetBannerID(e); })
        .StaticProperty("ANDROID_Interstitial", [](engine::Engine& e) { return AdvertisementManager::GetInterstitialID(e); })
        .StaticProperty("ANDROID_RewardedVideo", [](engine::Engine& e) { return AdvertisementManager::GetRewardedVideoID(e); })
        .StaticOperation("IsVideoReady", [](engine::Engine& e) { return AdvertisementManager::IsVideoReady(e); })
        .StaticOperation("IsInterstitialReady",
                         [](engine::Engine& e) { return AdvertisementManager::IsInterstitialReady(e); })
        .StaticOperation("ShowBanner", &AdvertisementManager::ShowBanner)
        .StaticOperation("HideBanner", &AdvertisementManager::HideBanner)
        .StaticOperation("ShowInterstitial", &AdvertisementManager::ShowInterstitial)
        // From a script or a layout there is no callback to give; the reports then go to the do-nothing one.
        .StaticOperation("ShowVideo", [](engine::Engine& e) { AdvertisementManager::ShowVideo(e, nullptr); });
}

}  // namespace game
