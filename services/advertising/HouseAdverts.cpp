#include "services/advertising/HouseAdverts.h"

#include <memory>

namespace services {

void HouseAdverts::SetStage(AdvertStage* stage) {
    stage_ = stage;
    // Loads asked for before the stage came finish now; a stage gone takes the loaded adverts with it.
    for (AdvertKind kind : {AdvertKind::Banner, AdvertKind::Interstitial, AdvertKind::Rewarded}) {
        Slot& slot = SlotOf(kind);
        const bool was = slot.loaded;
        slot.loaded = stage_ && slot.requested;
        if (slot.loaded && !was && listener_) listener_->OnAdvertLoaded(kind, true);
    }
    if (stage_ && bannerShown_) stage_->ShowBanner(bannerPosition_);
}

void HouseAdverts::Load(AdvertKind kind, std::string_view /*unit*/, BannerPosition position) {
    Slot& slot = SlotOf(kind);
    slot.requested = true;
    slot.loaded = stage_ != nullptr;
    if (kind == AdvertKind::Banner) bannerPosition_ = position;
    if (listener_) listener_->OnAdvertLoaded(kind, slot.loaded);
}

bool HouseAdverts::IsLoaded(AdvertKind kind) const { return slots_[static_cast<size_t>(kind)].loaded; }

void HouseAdverts::Show(AdvertKind kind) {
    Slot& slot = SlotOf(kind);
    if (!slot.loaded || !stage_) return;
    if (kind == AdvertKind::Banner) {
        bannerShown_ = true;
        stage_->ShowBanner(bannerPosition_);
        return;
    }
    slot.loaded = false;  // a card plays once, then is loaded again
    const unsigned show = ++show_;
    auto rewarded = std::make_shared<bool>(false);
    AdvertStage::CardReports reports;
    if (kind == AdvertKind::Rewarded)
        reports.watched = [this, show, rewarded] {
            if (show != show_ || *rewarded) return;
            *rewarded = true;
            if (listener_) listener_->OnRewardEarned();
        };
    reports.closed = [this, show, kind] {
        if (show != show_) return;
        ++show_;  // closed once: a second press of the same card says nothing
        if (listener_) listener_->OnAdvertClosed(kind);
    };
    stage_->ShowCard(kind, std::move(reports));
}

void HouseAdverts::Hide(AdvertKind kind) {
    if (kind != AdvertKind::Banner) return;
    bannerShown_ = false;
    if (stage_) stage_->HideBanner();
}

}  // namespace services
