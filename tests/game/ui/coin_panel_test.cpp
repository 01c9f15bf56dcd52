#include "game/ui/GainedMoneyCoinTextAnimationPanel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/ui/UiFixture.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Every value a text showed, each change once, with the time since the count started of its first frame.
struct Trace {
    std::vector<std::string> values;
    std::vector<double> times;
    void See(const std::string& value, double at) {
        if (values.empty() || values.back() != value) {
            values.push_back(value);
            times.push_back(at);
        }
    }
};

class CoinPanelTest : public UiScene {
protected:
    void SetUp() override {
        UiScene::SetUp();
        // What the player sees: the texts as each frame draws them.
        drawPoint_.onDraw = [this] {
            if (tracing_) {
                amount.See(amountText->text, Now());
                balance.See(coinsText->text, Now());
            }
        };
    }

    // Announces `coins` as the screens do and follows both texts until the panel hides (or 4 s pass). Times are
    // measured from StartAnimation, which the show animation's event calls.
    void Announce(int32_t coins) {
        amount = {};
        balance = {};
        Record().coins += coins;
        ui->UpdateUI();  // the caller writes the new balance first; the panel puts the old one back
        ui->ShowGainedCoinsPanel(coins);
        EXPECT_EQ(amountText->text, std::to_string(coins));
        Frames(1);
        EXPECT_EQ(coinsText->text, std::to_string(Record().coins - coins));  // at the end of that frame
        EXPECT_EQ(coinPanel->amount(), coins);
        EXPECT_EQ(coinPanel->currentCoins(), Record().coins);
        EXPECT_EQ(coinPanel->lastCoins(), Record().coins - coins);

        const double shown = Now();
        tracing_ = true;
        while (coinPanelObject->activeSelf() && Now() < shown + 4) Frames(1);
        tracing_ = false;
        // The first "+" is written 0.15 s into the count.
        for (size_t i = 0; i < amount.values.size(); ++i)
            if (amount.values[i].starts_with("+")) {
                started = amount.times[i] - 0.15;
                break;
            }
        hiddenAfter = Now() - started;
    }

    // When a text first showed `value`, from the start of the count.
    double FirstShown(const Trace& trace, const std::string& value) const {
        for (size_t i = 0; i < trace.values.size(); ++i)
            if (trace.values[i] == value) return trace.times[i] - started;
        return -1;
    }
    // The counted values only: those written from the start of the count on.
    std::vector<std::string> Counted(const Trace& trace) const {
        std::vector<std::string> out;
        for (size_t i = 0; i < trace.values.size(); ++i)
            if (trace.times[i] - started > 0.1) out.push_back(trace.values[i]);
        return out;
    }

    Trace amount, balance;
    double started = 0;
    double hiddenAfter = 0;
    bool tracing_ = false;
};

TEST_F(CoinPanelTest, AWinOfFiveCountsTheAmountDownAndTheBalanceUpThenHides) {
    Record().coins = 250;
    const double shown = Now();
    Announce(5);
    ASSERT_FALSE(coinPanelObject->activeSelf());
    EXPECT_NEAR(started - shown, 0.5, 2 * kFrame);  // the show animation's event, at its end
    EXPECT_THAT(Counted(amount), ElementsAre("+5", "+4", "+3", "+2", "+1", "+0"));
    // The old balance from the end of the show frame on, then counted up one by one.
    EXPECT_THAT(balance.values, ElementsAre("250", "251", "252", "253", "254", "255"));
    EXPECT_NEAR(FirstShown(balance, "251"), 0.40 + 0.5 / 5, 2 * kFrame);
    EXPECT_NEAR(FirstShown(balance, "255"), 0.90, 2 * kFrame);  // only the last step reaches the new balance
    EXPECT_NEAR(hiddenAfter, 1.65, 3 * kFrame);
    EXPECT_THAT(UiErrors(), IsEmpty());
}

TEST_F(CoinPanelTest, EndsExactlyOnTheBalanceAndZeroWhateverTheSize) {
    const int32_t cases[][2] = {{250, 3000}, {16774216, 3000}, {2000000000, 3000}, {0, 1}};
    for (const auto& [before, gain] : cases) {
        SCOPED_TRACE(std::to_string(before) + " + " + std::to_string(gain));
        Record().coins = before;
        Announce(gain);
        const std::vector<std::string> counted = Counted(amount);
        ASSERT_FALSE(counted.empty());
        EXPECT_EQ(counted.front(), "+" + std::to_string(gain));
        EXPECT_EQ(counted.back(), "+0");
        EXPECT_EQ(Counted(balance).back(), std::to_string(before + gain));
        for (const std::string& value : counted) EXPECT_TRUE(value.starts_with("+")) << value;
    }
    // 3000 at 100 frames a second: the amount changes every frame and is done 0.45 s after it began.
    Record().coins = 0;
    Announce(3000);
    EXPECT_NEAR(FirstShown(amount, "+0"), 0.60, 2 * kFrame);
    EXPECT_GT(Counted(amount).size(), 40u);
}

TEST_F(CoinPanelTest, HidingThePanelStopsTheCountButItsTimersFinish) {
    Record().coins = 250;
    ui->ShowGainedCoinsPanel(0);
    Record().coins = 1250;
    ui->ShowGainedCoinsPanel(1000);  // a second show in the same frame: its numbers win
    RunFor(0.5 + 0.45);             // into the balance count
    coinPanelObject->SetActive(false);
    RunFor(1);
    EXPECT_EQ(amountText->text, "+0");
    EXPECT_EQ(coinsText->text, "1250");
}

}  // namespace
}  // namespace game::test
