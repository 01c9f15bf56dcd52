/*
 * Shows the banner strip and the advert cards for the advertising network, with which it registers
 * as the stage while it lives. ShowCard keeps the reports of the card on show, OnFrame runs the
 * rewarded countdown and reports it as watched, and CloseCard hides the card and reports the
 * close.
 */
#include "game/store/HouseAdvertStage.h"

#include <cmath>

#include "engine/core/Engine.h"
#include "game/GameServices.h"

namespace game {

namespace {

constexpr std::string_view kWatched = "أحسنت! أغلق لتحصل على مكافأتك";

}  // namespace

services::Advertising* HouseAdvertStage::Network() const {
    GameServices* services = GameServices::Of(engine());
    return services ? &services->advertising() : nullptr;
}

void HouseAdvertStage::OnCreated() {
    if (services::Advertising* network = Network()) network->SetStage(this);
}

void HouseAdvertStage::OnDestroyed() {
    if (services::Advertising* network = Network()) network->SetStage(nullptr);
}

void HouseAdvertStage::ShowBanner(services::BannerPosition position) {
    engine::RectTransform* strip = banner.Get();
    if (!strip) return;
    const float edge = position == services::BannerPosition::Top ? 0.0f : 1.0f;
    strip->anchorMin = {0.5f, edge};
    strip->anchorMax = {0.5f, edge};
    // The pivot follows the anchors (0 for the top edge, 1 for the bottom), so the strip is
    // positioned by the side that touches the screen edge.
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
        if (reports.closed) reports.closed();
        return;
    }
    reports_ = std::move(reports);
    shown_ = card;
    // An interstitial does not count down, so it never reports watched.
    counting_ = kind == services::AdvertKind::Rewarded;
    remaining = rewardSeconds;
    ShowCountdown();
    card.Get()->SetActive(true);
    SetMoving(counting_);
}

void HouseAdvertStage::OnFrame() {
    if (!counting_) return;
    remaining -= static_cast<float>(engine().clock().deltaTime);
    if (remaining <= 0) {
        remaining = 0;
        // Cleared before the report, so one countdown reports watched once.
        counting_ = false;
        SetMoving(false);
        if (reports_.watched) reports_.watched();
    }
    ShowCountdown();
}

void HouseAdvertStage::ShowCountdown() {
    engine::Text* text = countdownText.Get();
    if (!text) return;
    // Rounded up: 4.2 seconds left shows 5 and 0.3 shows 1, so 0 is not displayed before the
    // closing message.
    text->text = remaining > 0 ? std::to_string(static_cast<int>(std::ceil(remaining))) : std::string(kWatched);
}

void HouseAdvertStage::CloseCard() {
    engine::SceneObject* card = shown_.Get();
    // A second press finds no card and reports nothing. Closing during the countdown reports
    // closed without watched.
    if (!card) return;
    card->SetActive(false);
    shown_ = {};
    counting_ = false;
    SetMoving(false);
    // Moved out first: the report may show the next card at once.
    CardReports reports = std::move(reports_);
    reports_ = {};
    if (reports.closed) reports.closed();
}

}  // namespace game
