#pragma once
// A power-up button: sells one power-up (powerupType) for `cost` coins, once per round. The Button on the same object
// binds its tap to OnClick; `costText` shows the price. A used button stays disabled until the next round starts,
// the replace-question button one round start longer (overrideDontActivateOnce), since the round it started is
// the one it paid for. The price is saved at once, as a grant is.
//
// A player without enough coins is shown the special offer instead, and nothing is charged. Nothing is charged
// either when there is nothing to sell: no round in play (the board of a settled round is still on screen), a button
// already used this round, or a question that no other puzzle could replace. With the unlimited-hints unlock the two
// hints cost nothing, and their label says so.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/event/Subscription.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/puzzle/PowerupType.h"

namespace engine {
class Registry;
}

namespace game {

class PowerupController : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PowerupController";
    // The price label of a hint the player has unlocked for good ("free").
    static constexpr std::string_view kFreeLabel = "مجاناً";

    PowerupType powerupType = PowerupType::HintWithPlace;
    int32_t cost = 0;
    engine::Handle<engine::Text> costText;
    engine::Handle<engine::SceneObject> costIcon;  // the coin beside the price; hidden while the power-up is free
    bool overrideDontActivateOnce = false;  // the next round start leaves the button disabled, once

    // Buys and applies the power-up (the button's tap).
    void OnClick();
    // The round controller's round start: the button is usable again, unless it is held for one more round.
    void Instance_OnLevelStart();

    // What a tap costs now: `cost`, or 0 for a hint once the player owns unlimited hints.
    int32_t Price() const;

    static void Register(engine::Registry& registry);

protected:
    void OnStart() override;
    void OnDestroyed() override;

private:
    engine::Button* OwnButton() const;
    // Why a tap sells nothing now (no round, used, nothing to replace with); empty when it may be sold.
    std::string_view NothingToSell() const;
    void ShowPrice();

    engine::Subscription levelStart_;
};

}  // namespace game
