#pragma once
// The store screen's offer panel and the offers it can show: each offer once after the scene loaded, then never
// again until it loads anew. The layout closes the panel; nothing here closes it or counts a purchase.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/event/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace engine {
class Registry;
}

namespace game {

class ShopManager : public engine::Component, public engine::SingleInstance<ShopManager> {
public:
    static constexpr std::string_view kTypeName = "ShopManager";

    engine::Handle<engine::SceneObject> offerPanel;
    engine::Handle<engine::Text> amountText;
    engine::Handle<engine::Text> costText;
    engine::Handle<engine::Button> buyButton;
    // Parallel: entry i of each describes offer i.
    std::vector<int32_t> offerDataAmounts;
    std::vector<int32_t> offerDataPrices;   // whole currency units
    std::vector<std::string> offerDataIDs;  // catalogue identifiers
    std::vector<int32_t> offersShowed;      // how often each offer was shown since the scene loaded

    // Opens the panel for offer `index`: true, or false (and nothing changes) when it was shown before or there is
    // no such offer.
    bool Show(int32_t index);

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Subscription buyListener_;  // the one listener Show added to the buy button
};

}  // namespace game
