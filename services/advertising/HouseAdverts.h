#pragma once
// The desktop's advertising network: house adverts for the game itself, drawn by the game's stage (AdvertStage) from
// its own assets: a banner strip, a full-screen interstitial and a rewarded card that counts down before its reward.
// An advert loads at once while a stage is there. A rewarded card reports its reward at most once per show, and every
// card reports its close once.
#include "services/advertising/Advertising.h"

namespace services {

class HouseAdverts final : public Advertising {
public:
    void SetStage(AdvertStage* stage) override;
    void SetListener(AdvertisingListener* listener) override { listener_ = listener; }
    void Initialize(std::string_view /*app*/) override {}
    void Load(AdvertKind kind, std::string_view unit, BannerPosition position) override;
    bool IsLoaded(AdvertKind kind) const override;
    void Show(AdvertKind kind) override;
    void Hide(AdvertKind kind) override;

private:
    struct Slot {
        bool requested = false;
        bool loaded = false;
    };
    Slot& SlotOf(AdvertKind kind) { return slots_[static_cast<size_t>(kind)]; }

    AdvertStage* stage_ = nullptr;
    AdvertisingListener* listener_ = nullptr;
    Slot slots_[3]{};
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
    bool bannerShown_ = false;
    unsigned show_ = 0;  // the number of the latest full-screen show, so a stale card's reports are dropped
};

}  // namespace services
