#pragma once
// A buy button of the store screen: it buys its product, except that the first press after the scene loaded of a
// button with an offer index opens that ShopManager offer instead. While it is on screen it shows the store's price of
// its product (priceText, when the layout gives one and the store has a price), and an unlock the player owns as
// owned, on a button that no longer sells it.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/event/Subscription.h"
#include "engine/ui/Text.h"

namespace engine {
class Registry;
}

namespace game {

class IAPButton : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "IAPButton";
    static constexpr std::string_view kOwnedText = "مفعّل";

    std::string productID;           // the catalogue identifier this button buys
    int32_t specialOfferIndex = -1;  // the ShopManager offer to show first; -1: none
    engine::Handle<engine::Text> priceText;

    void OnClick();
    // Shows the price and whether the product is owned, as the store and the record say now.
    void Refresh();

    static void Register(engine::Registry& registry);

protected:
    void OnActivated() override;
    void OnDeactivated() override;

private:
    engine::Subscription initialized_, applied_;
};

}  // namespace game
