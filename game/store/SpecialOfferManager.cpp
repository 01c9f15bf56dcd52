#include "game/store/SpecialOfferManager.h"

#include "engine/core/Engine.h"

namespace game {

void SpecialOfferManager::OnCreated() { PublishInstance(); }

void SpecialOfferManager::OnDestroyed() { RetractInstance(); }

void SpecialOfferManager::ShowGiftButton() {
    if (engine::SceneObject* holder = panel.Get())
        holder->SetActive(true);
    else
        engine().log().Error("SpecialOfferManager on " + object().path() + ": no panel is set, so the gift button cannot be shown");
}

void SpecialOfferManager::OpenPanel() {
    if (engine::Button* button = giftButton.Get())
        button->Click();
    else
        engine().log().Error("SpecialOfferManager on " + object().path() + ": no giftButton is set, so the offer cannot open");
}

}  // namespace game
