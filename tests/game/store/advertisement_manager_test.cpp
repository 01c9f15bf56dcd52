// The adverts through the network's double: the rewarded-video rule on random report sequences, and the banner and
// interstitial rules that depend on the rounds.
#include <random>

#include <gtest/gtest.h>

#include "game/store/AdvertisementManager.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

using nlohmann::json;

class AdvertisementManagerTest : public test::GameFixture {
protected:
    void InstallWithAdverts() {
        GameServicesSetup setup;
        setup.store = store_.get();
        setup.services = doubles_.bundle();
        setup.storeSettings.android = {.app = "app", .banner = "b", .interstitial = "i", .rewarded = "r"};
        GameServices::Install(engine_, std::move(setup));
        ads_ = &doubles_.advertising();
    }
    bool Act(const std::string& action, json fields = json::object()) {
        fields["action"] = action;
        std::string error;
        json value;
        const bool ok = ads_->Act(action, fields, &value, &error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }

    services::ScriptedAdvertising* ads_ = nullptr;
};

TEST_F(AdvertisementManagerTest, WithNoManagerOrNoVideoReadyShowVideoShowsNothingAndCallsNothing) {
    InstallWithAdverts();
    AdvertisementManager::ShowVideo(engine_, [](bool) { FAIL() << "no manager: nothing may be called"; });
    Add<AdvertisementManager>("Ads");
    Frame();
    EXPECT_FALSE(AdvertisementManager::IsVideoReady(engine_));
    int calls = 0;
    AdvertisementManager::ShowVideo(engine_, [&](bool) { ++calls; });
    Frames(120);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(ads_->calls().back(), json({{"call", "show"}, {"kind", "banner"}}));  // no video was shown
}

// Any order and number of reward and close reports, with waits shorter and longer than the grace between them:
// exactly one payout when at least one reward came, none otherwise; a close without a reward is told once.
TEST_F(AdvertisementManagerTest, ARewardedVideoPaysExactlyOnceWhateverItsNetworkReports) {
    InstallWithAdverts();
    Add<AdvertisementManager>("Ads");
    Frame();
    std::mt19937 random(7);
    constexpr int kShort = 7;  // frames: 0.117 s, so eight short waits stay inside the grace and nine pass it
    constexpr int kLong = 90;  // 1.5 s, past the grace
    for (int trial = 0; trial < 400; ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        ASSERT_TRUE(Act("load", {{"kind", "rewarded"}, {"ok", true}}));
        ASSERT_TRUE(AdvertisementManager::IsVideoReady(engine_));
        int paid = 0, closed = 0;
        AdvertisementManager::ShowVideo(engine_, [&](bool rewarded) { ++(rewarded ? paid : closed); });

        bool anyReward = false, anyClose = false, rewardWithinGrace = false;
        int framesSinceClose = -1;  // frames since the first close, -1 before it
        const int steps = static_cast<int>(random() % 7);
        for (int step = 0; step < steps; ++step) {
            switch (random() % 4) {
                case 0:
                    if (!anyReward && (framesSinceClose < 0 || framesSinceClose < 60)) rewardWithinGrace = true;
                    anyReward = true;
                    ASSERT_TRUE(Act("reward"));
                    break;
                case 1:
                    if (!anyClose) framesSinceClose = 0;
                    anyClose = true;
                    ASSERT_TRUE(Act("close", {{"kind", "rewarded"}}));
                    break;
                case 2:
                    Frames(kShort);
                    if (framesSinceClose >= 0) framesSinceClose += kShort;
                    break;
                default:
                    Frames(kLong);
                    if (framesSinceClose >= 0) framesSinceClose += kLong;
                    break;
            }
        }
        Frames(kLong);
        EXPECT_EQ(paid, anyReward ? 1 : 0);
        if (!anyReward) {
            EXPECT_EQ(closed, anyClose ? 1 : 0);
        }
        if (rewardWithinGrace) {
            EXPECT_EQ(closed, 0);
        }
        EXPECT_LE(closed, 1);
        // Every trial ends closed, so the next one answers the reload the close asked for.
        if (!anyClose) {
            ASSERT_TRUE(Act("close", {{"kind", "rewarded"}}));
        }
        Frames(kLong);
    }
}

}  // namespace
}  // namespace game
