/*
 * Sells one kind of in-round help for coins and has the level controller carry it out. A tap
 * refreshes the price, refuses when there is nothing to sell, then compares coins with price; past
 * those checks it disables the button, takes the payment, applies the effect and saves. The
 * button's interactable flag doubles as the used-this-round mark: a purchase clears it and a later
 * round start sets it again. Replacing the question itself starts a round, so a one-shot flag
 * carries the used mark across that start.
 */
#include "game/puzzle/PowerupController.h"

#include <algorithm>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "game/puzzle/LevelController.h"
#include "game/save/Coins.h"
#include "game/save/SaveDataManager.h"
#include "game/store/SpecialOfferManager.h"
#include "game/ui/Database.h"
#include "game/ui/UIManager.h"

namespace game {

void PowerupController::OnStart() {
    // The handler captures a handle, not `this`, and resolves it on each event, so a round start
    // that finds the component gone does nothing.
    if (LevelController* levels = LevelController::Instance(engine()))
        levelStart_ = levels->OnLevelStart.Add([self = handleAs<PowerupController>()] {
            if (PowerupController* button = self.Get()) button->Instance_OnLevelStart();
        });
    else
        engine().log().Error("PowerupController on " + object().path() +
                             ": there is no LevelController, so the button is never enabled again after use");
    if (!OwnButton()) engine().log().Error("PowerupController on " + object().path() + ": the object has no Button");
    ShowPrice();
}

void PowerupController::OnDestroyed() { levelStart_.Reset(); }

engine::Button* PowerupController::OwnButton() const { return object().GetComponent<engine::Button>(); }

// Worked out afresh on each call, so a change to infiniteHints counts at once. With that unlock, a
// cost of 30 becomes 0 for the types IsHint accepts and stays 30 for the rest; without a save
// manager the plain cost applies.
int32_t PowerupController::Price() const {
    SaveDataManager* manager = SaveDataManager::Instance(engine());
    const bool unlimitedHints = manager && manager->SaveData().infiniteHints;
    // A negative price in a layout would pay the player for using it.
    return unlimitedHints && IsHint(powerupType) ? 0 : std::max(cost, 0);
}

// The free label is kept for hints: a hint with cost 0 shows it even without the unlock, while
// another type at 0 shows "0" beside the coin icon.
void PowerupController::ShowPrice() {
    const bool free = Price() == 0 && IsHint(powerupType);
    if (engine::Text* label = costText.Get()) label->text = free ? std::string(kFreeLabel) : std::to_string(Price());
    if (engine::SceneObject* coin = costIcon.Get()) coin->SetActive(!free);
}

// An empty result means the sale may go ahead. The reasons are string literals, so the returned
// view stays valid after the call.
std::string_view PowerupController::NothingToSell() const {
    const LevelController* levels = LevelController::Instance(engine());
    if (!levels || !levels->roundInProgress()) return "no round is in play";
    if (const engine::Button* button = OwnButton(); button && !button->interactable) return "it was used this round";
    if (powerupType == PowerupType::ReplaceQuestion && !levels->AnotherQuestionAvailable())
        return "no other puzzle is left to replace this one";
    return {};
}

void PowerupController::OnClick() {
    ShowPrice();  // an unlock bought since the round started shows at once
    // Asked before the coins are compared, so a player short of coins is not shown the special
    // offer for a power-up that could not be used anyway.
    if (const std::string_view reason = NothingToSell(); !reason.empty()) {
        engine().log().Info("Power-up " + object().name() + " not sold: " + std::string(reason));
        return;
    }
    SaveDataManager* manager = SaveDataManager::Instance(engine());
    if (!manager) {
        engine().log().Error("PowerupController on " + object().path() + ": there is no SaveDataManager to pay from");
        return;
    }
    SaveData& record = manager->SaveData();
    const int32_t price = Price();
    // Having exactly the price is enough: 30 coins pass at a price of 30, and a free hint passes
    // with 0.
    if (record.coins < price) {
        if (SpecialOfferManager* offer = SpecialOfferManager::Instance(engine())) {
            offer->ShowGiftButton();
            offer->OpenPanel();
        } else {
            engine().log().Error("PowerupController on " + object().path() +
                                 ": too few coins and no SpecialOfferManager to offer more");
        }
        return;
    }

    LevelController* levels = LevelController::Instance(engine());
    if (!levels) return;  // NothingToSell has found it; nothing since can have taken it away
    // From here NothingToSell refuses a further tap in this round, so the same button cannot
    // charge twice.
    if (engine::Button* button = OwnButton()) button->interactable = false;
    ChangeCoins(record, -int64_t{price});
    if (UIManager* ui = UIManager::Instance(engine())) ui->UpdateUI();
    if (const Database* database = Database::Instance(engine()))
        if (engine::AudioSource* sound = database->powerupPurchase.Get()) sound->Play();

    switch (powerupType) {
        case PowerupType::HintWithPlace: levels->HintWithPlace(); break;
        case PowerupType::SimpleHint: levels->SimpleHint(); break;
        case PowerupType::Timex3: levels->TimerX3(); break;
        case PowerupType::ReplaceQuestion:
            overrideDontActivateOnce = true;  // before the new round's start reaches this button
            levels->LoadAnotherQuestion();
            break;
    }
    // The spend is made durable at once, as a grant is, so a crash never gives back coins the player saw spent. After
    // the power-up, so that a replaced question's record goes to the disk in the same save.
    if (SaveDataManager* saves = SaveDataManager::Instance(engine())) saves->SaveNow();
}

// After a replaced question the flag is used up here and the button stays disabled for the new
// round; the next start finds the flag false and enables it again.
void PowerupController::Instance_OnLevelStart() {
    ShowPrice();
    engine::Button* button = OwnButton();
    if (overrideDontActivateOnce) {
        overrideDontActivateOnce = false;
        if (button) button->interactable = false;
        return;
    }
    if (button) button->interactable = true;
}

void PowerupController::Register(engine::Registry& registry) {
    registry.Enum<PowerupType>("PowerupType", {{"HintWithPlace", PowerupType::HintWithPlace},
                                               {"SimpleHint", PowerupType::SimpleHint},
                                               {"Timex3", PowerupType::Timex3},
                                               {"ReplaceQuestion", PowerupType::ReplaceQuestion}});
    registry.Add<PowerupController>()
        .Field("powerupType", &PowerupController::powerupType)
        .Field("cost", &PowerupController::cost)
        .Field("costText", &PowerupController::costText)
        .Field("costIcon", &PowerupController::costIcon)
        .Field("overrideDontActivateOnce", &PowerupController::overrideDontActivateOnce)
        .Property("price", &PowerupController::Price)
        .Operation("OnClick", &PowerupController::OnClick)
        .Operation("Instance_OnLevelStart", &PowerupController::Instance_OnLevelStart);
}

}  // namespace game
