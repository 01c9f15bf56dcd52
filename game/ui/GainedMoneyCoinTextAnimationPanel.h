#pragma once
// The coin gain panel: announces coins the player has just received. Show() puts the amount up and, at the end of
// that frame, the balance as it was before the gain; the panel's show animation then calls StartAnimation() (an
// animation event bound in the scene), which counts the amount down to +0 while the balance counts up to the new
// value, waits a moment and hides the panel. It only displays: callers have added the coins already.
#include <cstdint>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

namespace engine {
class Registry;
}

namespace game {

class GainedMoneyCoinTextAnimationPanel : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GainedMoneyCoinTextAnimationPanel";

    // Set by the layout.
    engine::Handle<engine::Text> coinsHolderText;  // the balance display that is counted up (the HUD's coins)
    engine::Handle<engine::Text> coinsAmountText;  // the amount display

    // Replays the panel's show animation and puts `coins` up; the balances are read at the end of the frame.
    void Show(int32_t coins);
    // Starts the count, hosted by this panel (so hiding the panel stops it).
    void StartAnimation();
    engine::Routine Animate();

    int32_t currentCoins() const { return currentCoins_; }  // the balance after the gain
    int32_t lastCoins() const { return lastCoins_; }        // the balance before it
    int32_t amount() const { return amount_; }

    static void Register(engine::Registry& registry);

private:
    int32_t currentCoins_ = 0;
    int32_t lastCoins_ = 0;
    int32_t amount_ = 0;
};

}  // namespace game
