/*
 * Carries out the settings actions and pays the coins some of them earn. Sharing and rewarded
 * links raise rewardOnFocus before the player leaves; OnFocusChanged later turns that flag into a
 * payment, at most once for a stored buttonKey. The video reward is paid straight from its
 * callback and uses neither the flag nor the key. Both kinds of payment go through PayCoins, which
 * changes the balance, saves it and then updates the display.
 */
#include "game/store/SettingsButton.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "game/GameServices.h"
#include "game/save/Coins.h"
#include "game/save/SaveDataManager.h"
#include "game/store/AdvertisementManager.h"
#include "game/store/ItemPurchaserManager.h"
#include "game/ui/NoticeTexts.h"
#include "game/ui/NoticeToast.h"
#include "game/ui/UIManager.h"

namespace game {

namespace {

// Adds the coins, saves (a grant is never only in memory) and shows them.
void PayCoins(engine::Engine& engine, int32_t coins) {
    SaveDataManager* saves = SaveDataManager::Instance(engine);
    if (!saves) return;
    ChangeCoins(saves->SaveData(), coins);
    saves->SaveNow();
    // The grant is already saved at this point; without a UIManager only the display is skipped.
    if (UIManager* ui = UIManager::Instance(engine)) {
        ui->UpdateUI();
        ui->ShowGainedCoinsPanel(coins);
    }
}

}  // namespace

void SettingsButton::OnCreated() {
    // When the services exist, their address replaces any value the layout gave this field;
    // RateGame opens whatever it holds.
    if (const GameServices* services = GameServices::Of(engine())) androidStoreURL = services->storeSettings().pageAddress;
}

bool SettingsButton::Open(const std::string& url) {
    GameServices* services = GameServices::Of(engine());
    if (url.empty()) {
        engine().log().Error("SettingsButton on " + object().path() + ": no address to open");
    } else if (services && services->addresses().Open(url)) {
        return true;
    }
    // Reached both for an empty address and for one that failed to open, so the player gets the
    // same note either way; only the empty one is logged here.
    NoticeToast::Tell(engine(), notice::kPageNotOpened);
    return false;
}

void SettingsButton::OpenUrl(std::string url) { Open(url); }

// A reward waits for the return from the page or the sheet; when nothing opened, there is nothing to return from.
void SettingsButton::OpenUrlWithReward(std::string url) {
    // Raised before the page opens, so a focus change arriving during the call already finds it.
    rewardOnFocus = true;
    if (!Open(url)) rewardOnFocus = false;
}

void SettingsButton::ShareGame() {
    rewardOnFocus = true;
    GameServices* services = GameServices::Of(engine());
    if (services && services->share().Share({.subject = kShareSubject, .text = kShareText, .title = kShareTitle}))
        return;
    // The actions share this one flag, so a failed share also drops a reward still waiting from an
    // earlier action.
    rewardOnFocus = false;
    NoticeToast::Tell(engine(), notice::kShareFailed);
}

void SettingsButton::RateGame() { OpenUrlWithReward(androidStoreURL); }

void SettingsButton::RestorePurchases() {
    if (ItemPurchaserManager* purchaser = ItemPurchaserManager::Instance(engine())) purchaser->RestorePurchases();
}

void SettingsButton::WatchVideoGet200() {
    AdvertisementManager::ShowVideo(engine(), [self = handleAs<SettingsButton>()](bool rewarded) {
        // The video may end after the button is gone, hence the handle; a video that was not
        // rewarded pays nothing.
        if (SettingsButton* button = self.Get(); button && rewarded) PayCoins(button->engine(), kVideoReward);
    });
}

void SettingsButton::OnFocusChanged(bool focused) {
    // Losing the focus keeps the flag, and so does a return while this component is inactive: the
    // reward then waits for a later return.
    if (!focused || !rewardOnFocus || !IsActiveAndEnabled()) return;
    // Lowered before the checks below, so each action gets one attempt even if that attempt pays
    // nothing.
    rewardOnFocus = false;
    GameServices* services = GameServices::Of(engine());
    if (!services || buttonKey.empty()) return;
    engine::PreferenceStore& store = services->store();
    // A key never written reads as 0. The first rewarded return reads 0, stores 1 and pays 200;
    // the next one reads 1 and stops here.
    if (store.GetInt(buttonKey, 0) != 0) return;
    store.SetInt(buttonKey, 1);
    // The key and the coins are saved together, so the reward is neither lost nor paid twice.
    PayCoins(engine(), kOnceReward);
}

void SettingsButton::Register(engine::Registry& registry) {
    registry.Add<SettingsButton>()
        .Field("buttonKey", &SettingsButton::buttonKey)
        .Field("androidStoreURL", &SettingsButton::androidStoreURL)
        .Field("rewardOnFocus", &SettingsButton::rewardOnFocus)
        .Operation("OpenUrl", &SettingsButton::OpenUrl)
        .Operation("OpenUrlWithReward", &SettingsButton::OpenUrlWithReward)
        .Operation("ShareGame", &SettingsButton::ShareGame)
        .Operation("RateGame", &SettingsButton::RateGame)
        .Operation("RestorePurchases", &SettingsButton::RestorePurchases)
        .Operation("WatchVideoGet200", &SettingsButton::WatchVideoGet200);
}

}  // namespace game
