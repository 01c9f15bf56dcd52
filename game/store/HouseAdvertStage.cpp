/*
 * Shows house adverts on request and reports back how each card ended. The stage hands itself to
 * the advertising network when created and withdraws when destroyed; between the two the network
 * drives it. A card runs from ShowCard, which keeps the reports and covers the game, through
 * OnFrame, which counts a rewarded card down, to CloseCard, which uncovers the game and reports
 * the close. shown_ tells whether a card is up, and counting_ whether its reward is still to come.
 */
#include "game/store/HouseAdvertStage.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "game/GameServices.h"

namespace game {

services::Advertising* HouseAdvertStage::Network() const {
    GameServices* services = GameServices::Of(engine());
    return services ? &services->advertising() : nullptr;
}

void HouseAdvertStage::OnCreated() {
    if (services::Advertising* network = Network()) network->SetStage(this);
}

void HouseAdvertStage::OnDestroyed() {
    cover_.Reset();
    if (services::Advertising* network = Network()) network->SetStage(nullptr);
}

void HouseAdvertStage::ShowBanner(services::BannerPosition position) {
    engine::RectTransform* strip = banner.Get();
    if (!strip) return;
    // Anchors and pivot take the same y, 0 at the top and 1 at the bottom, so the strip's own edge
    // lies on the screen's edge and its height stays inside.
    const float edge = position == services::BannerPosition::Top ? 0.0f : 1.0f;
    strip->anchorMin = {0.5f, edge};
    strip->anchorMax = {0.5f, edge};
    strip->pivot = {0.5f, edge};
    strip->object().SetActive(true);
}

void HouseAdvertStage::HideBanner() {
    if (engine::RectTransform* strip = banner.Get()) strip->object().SetActive(false);
}

void HouseAdvertStage::ShowCard(services::AdvertKind kind, CardReports reports) {
    if (engine::SceneObject* earlier = shown_.Get()) earlier->SetActive(false);
    engine::Handle<engine::SceneObject> card = kind == services::AdvertKind::Rewarded ? rewarded : interstitial;
    if (!card.Get()) {
        engine().log().Error("HouseAdvertStage on " + object().path() + ": no card for this advert; it closes at once");
        // The caller still hears a close and is not left waiting; watched stays uncalled, so no
        // reward comes of it.
        if (reports.closed) reports.closed();
        return;
    }
    reports_ = std::move(reports);
    shown_ = card;
    counting_ = kind == services::AdvertKind::Rewarded;
    remaining = rewardSeconds;
    ShowCountdown();
    card.Get()->SetActive(true);
    // The stage's own object is the covering screen: the card and the countdown that moves it.
    cover_ = engine().CoverGame(object().handle(), [self = handleAs<HouseAdvertStage>()] {
        if (HouseAdvertStage* stage = self.Get()) stage->CloseCard();
    });
    SetMoving(counting_);
}

void HouseAdvertStage::OnFrame() {
    if (!counting_) return;
    // The card covers the game, whose time stands still meanwhile: it counts real time.
    remaining -= static_cast<float>(engine().clock().unscaledDeltaTime);
    // Counting stops before the report, so watched is called once per card however long the player
    // leaves it open.
    if (remaining <= 0) {
        remaining = 0;
        counting_ = false;
        SetMoving(false);
        if (reports_.watched) reports_.watched();
    }
    ShowCountdown();
}

void HouseAdvertStage::ShowCountdown() {
    const bool done = remaining <= 0;
    if (engine::Text* text = countdownText.Get()) {
        text->object().SetActive(!done);
        // Rounded up, so 4.2 seconds left shows 5 and 0.3 shows 1; a 0 is never written.
        if (!done) text->text = std::to_string(static_cast<int>(std::ceil(remaining)));
    }
    if (engine::SceneObject* note = watchedNote.Get()) note->SetActive(done);
}

void HouseAdvertStage::CloseCard() {
    engine::SceneObject* card = shown_.Get();
    // A second close finds shown_ empty and ends here, so the close is reported once.
    if (!card) return;
    card->SetActive(false);
    shown_ = {};
    counting_ = false;
    SetMoving(false);
    cover_.Reset();
    // Moved out first: the report may show the next card at once.
    CardReports reports = std::move(reports_);
    // Cleared before the call below, because a card shown from within that report fills reports_
    // again.
    reports_ = {};
    if (reports.closed) reports.closed();
}

void HouseAdvertStage::Register(engine::Registry& registry) {
    registry.Add<HouseAdvertStage>()
        .Field("banner", &HouseAdvertStage::banner)
        .Field("interstitial", &HouseAdvertStage::interstitial)
        .Field("rewarded", &HouseAdvertStage::rewarded)
        .Field("countdownText", &HouseAdvertStage::countdownText)
        .Field("watchedNote", &HouseAdvertStage::watchedNote)
        .Field("rewardSeconds", &HouseAdvertStage::rewardSeconds)
        .Field("remaining", &HouseAdvertStage::remaining)
        .Operation("CloseCard", &HouseAdvertStage::CloseCard);
}

}  // namespace game
