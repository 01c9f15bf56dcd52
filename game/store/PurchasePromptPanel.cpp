/*
 * Puts a buy-or-cancel question on screen and passes the reply back through a callback. On
 * creation the component hands itself to the purchasing service as its prompt. Ask then stores the
 * callback, writes the product's name and opens the dialog under a cover. A confirmation, a
 * cancel, a missing panel and destruction all end in Answer, which runs a stored callback once and
 * forgets it.
 */
#include "game/store/PurchasePromptPanel.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "game/GameServices.h"
#include "game/store/ItemPurchaserManager.h"

namespace game {

std::string PurchasePromptPanel::ProductName(std::string_view product) {
    // A position inside kCoinsAmount marks a coin pack, named by its amount; other products fall
    // through to the fixed names, and an unknown one shows its raw identifier.
    const int position = ItemPurchaserManager::Position(product);
    if (position >= 0 && static_cast<size_t>(position) < ItemPurchaserManager::kCoinsAmount.size())
        return std::to_string(ItemPurchaserManager::kCoinsAmount[static_cast<size_t>(position)]) + " عملة";
    if (product == "double_time") return "وقت مضاعف";
    if (product == "infinite_hints") return "تلميحات بلا حدود";
    return std::string(product);
}

services::Purchasing* PurchasePromptPanel::Store() const {
    GameServices* services = GameServices::Of(engine());
    return services ? &services->purchasing() : nullptr;
}

void PurchasePromptPanel::OnCreated() {
    if (services::Purchasing* store = Store()) store->SetPrompt(this);
}

void PurchasePromptPanel::OnDestroyed() {
    // The service lets go of this panel before the open question is answered, so the callback runs
    // with the prompt already withdrawn.
    if (services::Purchasing* store = Store()) store->SetPrompt(nullptr);
    // A question nobody can answer any more is a cancelled purchase, not a lost one.
    Answer(false);
}

void PurchasePromptPanel::Ask(std::string_view product, std::function<void(bool)> answer) {
    Answer(false);  // one question at a time: an earlier one still open is cancelled
    answer_ = std::move(answer);
    if (engine::Text* text = productText.Get()) text->text = ProductName(product);
    if (engine::SceneObject* dialog = panel.Get()) {
        dialog->SetActive(true);
        cover_ = engine().CoverGame(panel, [self = handleAs<PurchasePromptPanel>()] {
            if (PurchasePromptPanel* prompt = self.Get()) prompt->Cancel();
        });
    } else {
        engine().log().Error("PurchasePromptPanel on " + object().path() + ": no panel is set, so nothing can be bought");
        // The callback is already stored, so it must be answered here too, or the purchase would
        // wait for a dialog that cannot appear.
        Answer(false);
    }
}

void PurchasePromptPanel::Answer(bool confirmed) {
    // An empty answer_ means no question is open, so a stray Confirm or Cancel leaves the dialog
    // as it is.
    if (engine::SceneObject* dialog = panel.Get(); dialog && answer_) dialog->SetActive(false);
    cover_.Reset();
    // Moved out first: the answer may ask again at once.
    std::function<void(bool)> answer = std::move(answer_);
    // A moved-from std::function has an unspecified state, so it is emptied explicitly for the
    // test above to hold.
    answer_ = nullptr;
    if (answer) answer(confirmed);
}

void PurchasePromptPanel::Register(engine::Registry& registry) {
    registry.Add<PurchasePromptPanel>()
        .Field("panel", &PurchasePromptPanel::panel)
        .Field("productText", &PurchasePromptPanel::productText)
        .Operation("Confirm", &PurchasePromptPanel::Confirm)
        .Operation("Cancel", &PurchasePromptPanel::Cancel);
}

}  // namespace game
