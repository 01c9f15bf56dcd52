#pragma once
// Where the desktop's house adverts appear in the game scene: a banner strip in the middle of the top or bottom edge, a
// full-screen interstitial card and a rewarded card that counts rewardSeconds down before its reward, each closed by
// its close button or the back key (closing the rewarded card early forfeits the reward). A card stands in for a
// phone's full-screen advert, so it covers the game while it is up (engine/core/Cover.h): the game loses the focus
// and its time stands still until the card closes. The adverts network drives it; with the advertising double
// (headless) nothing ever asks it to show anything.
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Cover.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "services/advertising/Advertising.h"

namespace engine {
class Registry;
}

namespace game {

class HouseAdvertStage : public engine::Component, private services::AdvertStage {
public:
    static constexpr std::string_view kTypeName = "HouseAdvertStage";

    engine::Handle<engine::RectTransform> banner;   // the strip, moved to the top or the bottom edge
    engine::Handle<engine::SceneObject> interstitial;
    engine::Handle<engine::SceneObject> rewarded;
    engine::Handle<engine::Text> countdownText;     // on the rewarded card
    engine::Handle<engine::SceneObject> watchedNote;  // on the rewarded card, in place of the countdown at its end
    float rewardSeconds = 5;                        // how long the rewarded card plays before its reward
    float remaining = 0;                            // of the shown rewarded card's countdown

    // The close buttons' action: hides the card on show and reports its close.
    void CloseCard();

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    void ShowBanner(services::BannerPosition position) override;
    void HideBanner() override;
    void ShowCard(services::AdvertKind kind, CardReports reports) override;

    services::Advertising* Network() const;
    void ShowCountdown();

    engine::Handle<engine::SceneObject> shown_;  // the card on show
    CardReports reports_;
    engine::Cover cover_;  // held while a card is up
    bool counting_ = false;
};

}  // namespace game
