#include "game/ui/GainedMoneyCoinTextAnimationPanel.h"

#include <any>
#include <cmath>
#include <limits>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"
#include "engine/routine/Wait.h"
#include "game/save/Coins.h"
#include "game/save/SaveDataManager.h"
#include "tools/routines/IEnumeratorTools.h"

namespace game {
namespace {

using CorvelTools::IEnumeratorTools;
using engine::Handle;

constexpr double kAmountDelay = 0.15;
constexpr float kAmountSeconds = 0.45f;
constexpr double kBalanceDelay = 0.25;
constexpr float kBalanceSeconds = 0.5f;
constexpr double kHideDelay = 0.75;

// The value of a count at progress p, in single precision and truncated toward zero. The end of the count is the
// exact target, so a balance too large for a float still ends on its own number, and no value leaves the range.
int32_t CountAt(int32_t from, int32_t to, float p) {
    if (p >= 1) return to;
    if (p < 0) p = 0;
    const float a = static_cast<float>(from);
    const float b = static_cast<float>(to);
    const double value = std::trunc(static_cast<double>(a + (b - a) * p));
    if (value >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    if (value <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(value);
}

void SetText(const Handle<engine::Text>& text, std::string value) {
    if (engine::Text* label = text.Get()) label->text = std::move(value);
}

}  // namespace

void GainedMoneyCoinTextAnimationPanel::Show(int32_t coins) {
    if (engine::Animator* animator = object().GetComponent<engine::Animator>()) animator->Play();
    SetText(coinsAmountText, std::to_string(coins));
    // The caller may write the new balance into the same display this frame; the old one is put back after it.
    const Handle<GainedMoneyCoinTextAnimationPanel> self = handleAs<GainedMoneyCoinTextAnimationPanel>();
    IEnumeratorTools::DelayedCall(
        engine(),
        [self, coins] {
            GainedMoneyCoinTextAnimationPanel* panel = self.Get();
            SaveDataManager* saves = panel ? SaveDataManager::Instance(panel->engine()) : nullptr;
            if (!panel || !saves) return;
            panel->amount_ = coins;
            panel->currentCoins_ = saves->SaveData().coins;
            panel->lastCoins_ = SaturatedCoins(panel->currentCoins_, -int64_t{panel->amount_});
            SetText(panel->coinsHolderText, std::to_string(panel->lastCoins_));
        },
        engine::EndOfFrameWait{});
}

void GainedMoneyCoinTextAnimationPanel::StartAnimation() { StartRoutine(Animate()); }

engine::Routine GainedMoneyCoinTextAnimationPanel::Animate() {
    const Handle<GainedMoneyCoinTextAnimationPanel> self = handleAs<GainedMoneyCoinTextAnimationPanel>();
    co_await engine::ScaledSecondsWait(kAmountDelay);
    // Both timers read the numbers afresh at every step, so a second Show while they run carries them on from there.
    IEnumeratorTools::Timer(engine(), kAmountSeconds, [self](float p) {
        if (const GainedMoneyCoinTextAnimationPanel* panel = self.Get())
            SetText(panel->coinsAmountText, "+" + std::to_string(CountAt(panel->amount_, 0, p)));
    });
    co_await engine::ScaledSecondsWait(kBalanceDelay);
    // Named rather than awaited as a temporary: g++ 12 can destroy a co_await operand's temporaries twice.
    const engine::RoutineHandle balanceCount = IEnumeratorTools::Timer(engine(), kBalanceSeconds, [self](float p) {
        if (const GainedMoneyCoinTextAnimationPanel* panel = self.Get())
            SetText(panel->coinsHolderText, std::to_string(CountAt(panel->lastCoins_, panel->currentCoins_, p)));
    });
    co_await balanceCount;
    co_await engine::ScaledSecondsWait(kHideDelay);
    object().SetActive(false);
}

void GainedMoneyCoinTextAnimationPanel::Register(engine::Registry& registry) {
    registry.Add<GainedMoneyCoinTextAnimationPanel>()
        .Field("coinsHolderText", &GainedMoneyCoinTextAnimationPanel::coinsHolderText)
        .Field("coinsAmountText", &GainedMoneyCoinTextAnimationPanel::coinsAmountText)
        .Property("currentCoins", &GainedMoneyCoinTextAnimationPanel::currentCoins)
        .Property("lastCoins", &GainedMoneyCoinTextAnimationPanel::lastCoins)
        .Property("amount", &GainedMoneyCoinTextAnimationPanel::amount)
        .Operation("Show", &GainedMoneyCoinTextAnimationPanel::Show)
        .Operation("StartAnimation", &GainedMoneyCoinTextAnimationPanel::StartAnimation);
}

}  // namespace game
