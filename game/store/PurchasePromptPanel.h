#pragma once
// The sandbox store's confirmation dialog, drawn by the game: which product, and a buy and a cancel button (the back
// key cancels). It stands in for a store's own purchase screen, so it covers the game while it asks
// (engine/core/Cover.h). Only a store that confirms purchases asks it anything; the purchasing double never does.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Cover.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Text.h"
#include "services/purchasing/Purchasing.h"

namespace engine {
class Registry;
}

namespace game {

class PurchasePromptPanel : public engine::Component, private services::PurchasePrompt {
public:
    static constexpr std::string_view kTypeName = "PurchasePromptPanel";

    engine::Handle<engine::SceneObject> panel;
    engine::Handle<engine::Text> productText;

    // The dialog's two buttons.
    void Confirm() { Answer(true); }
    void Cancel() { Answer(false); }

    // How the dialog names a product: its coins, or the unlock it is.
    static std::string ProductName(std::string_view product);

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void Ask(std::string_view product, std::function<void(bool)> answer) override;
    void Answer(bool confirmed);
    services::Purchasing* Store() const;

    std::function<void(bool)> answer_;
    engine::Cover cover_;  // held while a question is open
};

}  // namespace game
