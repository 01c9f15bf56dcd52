#pragma once
// The advertising double ("ads"): a load stays pending until the script finishes it (`load` with `kind` and `ok`);
// `reward` and `close` report for the advert of that kind shown last, in any order and any number of times; `state`
// tells what is loaded, visible and how often shown. Calls: initialize (app), load (kind, unit), show (kind),
// hide (kind).
#include <array>

#include "services/ScriptedService.h"
#include "services/advertising/Advertising.h"

namespace services {

class ScriptedAdvertising final : public Advertising, public ScriptedService {
public:
    std::string_view serviceName() const override { return "ads"; }

    void SetListener(AdvertisingListener* listener) override { listener_ = listener; }
    void Initialize(std::string_view app) override;
    void Load(AdvertKind kind, std::string_view unit, BannerPosition position) override;
    bool IsLoaded(AdvertKind kind) const override { return Slot(kind).loaded; }
    void Show(AdvertKind kind) override;
    void Hide(AdvertKind kind) override;

protected:
    std::vector<std::string_view> actions() const override { return {"load", "reward", "close", "state"}; }
    bool OnAction(std::string_view action, const nlohmann::json& command, nlohmann::json* value,
                  std::string* error) override;

private:
    struct AdvertSlot {
        bool loadPending = false;
        bool loaded = false;
        bool visible = false;  // the banner
        int shows = 0;
    };
    AdvertSlot& Slot(AdvertKind kind) { return slots_[static_cast<size_t>(kind)]; }
    const AdvertSlot& Slot(AdvertKind kind) const { return slots_[static_cast<size_t>(kind)]; }

    AdvertisingListener* listener_ = nullptr;
    std::array<AdvertSlot, 3> slots_{};
    BannerPosition bannerPosition_ = BannerPosition::Bottom;
};

}  // namespace services
