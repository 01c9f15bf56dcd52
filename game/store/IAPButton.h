#pragma once
// A buy button of the store screen: it buys its product, except that the first press after the scene loaded of a
// button with an offer index opens that ShopManager offer instead.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace game {

class IAPButton : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "IAPButton";

    std::string productID;           // the catalogue identifier this button buys
    int32_t specialOfferIndex = -1;  // the ShopManager offer to show first; -1: none

    void OnClick();
};

}  // namespace game
