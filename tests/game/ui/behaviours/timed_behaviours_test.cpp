// The behaviours that run on the clock: the random countdown text, the spin and the delayed fade-in.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/behaviours/CanvasGroupFadeIn.h"
#include "game/ui/behaviours/RandomTimerText.h"
#include "game/ui/behaviours/Rotate.h"
#include "tests/game/ui/UiFixture.h"

namespace game::test {
namespace {

TEST(RandomTimerTextFormat, EachPartOnlyOnceTheTimeReachesItAndABlankAfterAllButTheSeconds) {
    // 3725 is 3600 + 2 * 60 + 5, giving "1h 2m 5s". Once hours appear the minutes stay even at
    // zero, as in 3605, and hours aren't wrapped at a day: 90000 gives 25h.
    const struct {
        int seconds;
        const char* text;
    } cases[] = {{86399, "23h 59m 59s"}, {3725, "1h 2m 5s"}, {3605, "1h 0m 5s"}, {3600, "1h 0m 0s"},
                 {3599, "59m 59s"},      {60, "1m 0s"},       {59, "59s"},        {0, "0s"},
                 {90000, "25h 0m 0s"}};
    for (const auto& c : cases) EXPECT_EQ(RandomTimerText::TimeLeftText(c.seconds), c.text) << c.seconds;
}

class TimedBehavioursTest : public UiScene {};

TEST_F(TimedBehavioursTest, TheCountdownStartsOneSecondBelowWholeHoursTicksOncePerSecondAndHidesAfterZero) {
    engine::Text& first = TextOn("TimeLeft");
    engine::Text& second = TextOn("Badge");
    engine::SceneObject& holder = engine_->CreateObject("Offer");
    auto& countdown = holder.AddComponent<RandomTimerText>();
    // Both labels are driven by one countdown and must carry the same string.
    countdown.timerTexts = {first.handleAs<engine::Text>(), second.handleAs<engine::Text>()};
    Frames(1);
    // Drawn between 1 and 24 hours, and shown at once one second below.
    EXPECT_EQ(countdown.timer % 3600, 3599);
    // The remainder of 3599 already rules out anything below 3599, so only the upper end is left
    // to check: 86399, shown as "23h 59m 59s".
    EXPECT_LE(countdown.timer, 24 * 3600 - 1);
    EXPECT_EQ(first.text, RandomTimerText::TimeLeftText(countdown.timer));
    EXPECT_EQ(second.text, first.text);

    // Writing the field moves the running countdown without restarting it. Each tick subtracts
    // first and then writes: 61 becomes 60, "1m 0s", and the next tick gives "59s".
    countdown.timer = 61;
    RunFor(1);
    EXPECT_EQ(first.text, "1m 0s");
    RunFor(1);
    EXPECT_EQ(first.text, "59s");
    // From 1 the next tick shows "0s" with the object still active. The tick after that takes the
    // timer to -1, hides the object and cancels the repeating call.
    countdown.timer = 1;
    RunFor(1);
    EXPECT_EQ(first.text, "0s");
    EXPECT_TRUE(holder.activeSelf());
    RunFor(1);
    EXPECT_FALSE(holder.activeSelf());
    EXPECT_FALSE(countdown.IsInvoking("ReduceOneSecond"));
    // Showing the object again must not revive the ticks: three seconds later the timer is still
    // -1, and the texts keep "0s" because -1 is never written to them.
    holder.SetActive(true);
    RunFor(3);
    EXPECT_EQ(countdown.timer, -1);  // no further calls
    EXPECT_EQ(second.text, "0s");
}

TEST_F(TimedBehavioursTest, TheSpinIsAHundredDegreesASecondAboutTheVerticalAxisWhateverTheFrameRate) {
    engine::SceneObject& parent = engine_->CreateObject("Tray");
    // The turned parent separates the two readings: the coin starts at 5 degrees locally and at 30
    // + 5 = 35 in the world.
    parent.rotation = {0, 30, 0};
    engine::SceneObject& coin = engine_->CreateObject("Coin", &parent);
    coin.rotation = {10, 5, -20};
    auto& spin = coin.AddComponent<Rotate>();
    Frames(1, 1.0 / 60);
    EXPECT_NEAR(spin.angle().y, 35 + 100.0 / 60, 1e-4);  // its turn in the world: its parent's and its own
    EXPECT_NEAR(coin.rotation.y, 5 + 100.0 / 60, 1e-4);
    // These complete the first second, so the world angle is 35 + 100 = 135.
    Frames(59, 1.0 / 60);
    EXPECT_NEAR(spin.angle().y, 135, 1e-3);
    // Ten frames of 0.1 s and four of 0.25 s make two more seconds, adding 200 degrees however the
    // time is cut up.
    Frames(10, 0.1);
    Frames(4, 0.25);
    EXPECT_NEAR(spin.angle().y, 335, 1e-3);
    // Five more seconds bring the total to eight: 5 + 800 = 805 locally.
    Frames(20, 0.25);
    EXPECT_NEAR(coin.rotation.y, 805, 1e-2);  // not brought back into 0..360
    EXPECT_FLOAT_EQ(coin.rotation.x, 10);
    EXPECT_FLOAT_EQ(coin.rotation.z, -20);
}

TEST_F(TimedBehavioursTest, TheFadeWaitsItsDelayThenRunsFromZeroToOneEachTimeTheGroupAppears) {
    engine::SceneObject& panel = engine_->CreateObject("Panel");
    // Inactive before the components are added, so the delay is measured from the SetActive(true)
    // below and not from their creation.
    panel.SetActive(false);
    auto& group = panel.AddComponent<engine::CanvasGroup>();
    panel.AddComponent<CanvasGroupFadeIn>();
    // A value that is neither 0 nor 1 shows whether the delay leaves the alpha alone.
    group.SetAlpha(0.8f);
    panel.SetActive(true);
    RunFor(0.59);
    EXPECT_FLOAT_EQ(group.alpha(), 0.8f);  // kept as it was for the delay
    // Now 0.61 s in, just past the delay: the alpha has dropped to near 0 and begun to climb.
    RunFor(0.02);
    EXPECT_LT(group.alpha(), 0.1f);
    // At 0.73 s the fade is about halfway, and by 0.88 s it is complete, so it lasts roughly a
    // quarter of a second.
    RunFor(0.12);
    EXPECT_GT(group.alpha(), 0.4f);
    EXPECT_LT(group.alpha(), 0.6f);
    RunFor(0.15);
    EXPECT_FLOAT_EQ(group.alpha(), 1);

    // Shown again: fully visible for the delay, then the fade from 0 once more.
    panel.SetActive(false);
    // Hidden and shown with no frame in between, which still has to count as a new appearance and
    // restart the delay.
    panel.SetActive(true);
    RunFor(0.59);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
    RunFor(0.03);
    EXPECT_LT(group.alpha(), 0.15f);
    RunFor(0.3);
    EXPECT_FLOAT_EQ(group.alpha(), 1);
}

}  // namespace
}  // namespace game::test
