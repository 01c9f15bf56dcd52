// The store and the adverts end to end through their desktop implementations in the game scene: the sandbox store's
// dialog selling a coin pack that survives a restart, and a house rewarded card paying the settings' video reward.
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/save/SaveDataManager.h"
#include "tests/support/DesktopGame.h"

namespace app {
namespace {

using test::DesktopGame;

TEST(DesktopStore, TheSandboxStoreSellsAPackThroughItsDialogAndTheGrantOutlivesARestart) {
    DesktopGame desktop(R"({"store":{"sandbox":true}})");
    {
        auto game = desktop.Start();
        const int32_t before = DesktopGame::Coins(*game);
        DesktopGame::TapAndWait(*game, "/Canvas/MainMenu/StoreButton");
        DesktopGame::TapAndWait(*game, "/Canvas/StorePanel/Box/Buy1k");
        ASSERT_TRUE(DesktopGame::Active(*game, "/Canvas/PurchasePrompt/Dialog"));
        EXPECT_EQ(game->Find("/Canvas/PurchasePrompt/Dialog/Box/Product")->GetComponent<engine::Text>()->text,
                  "1000 عملة");
        DesktopGame::TapAndWait(*game, "/Canvas/PurchasePrompt/Dialog/Box/BuyButton");
        EXPECT_FALSE(DesktopGame::Active(*game, "/Canvas/PurchasePrompt/Dialog"));
        EXPECT_EQ(DesktopGame::Coins(*game), before + 1000);
        EXPECT_TRUE(game::SaveDataManager::Instance(game->engine())->SaveData().noAds);
        for (const auto& entry : game->runtime().store().Entries())
            EXPECT_FALSE(entry.key.starts_with("SandboxStore.unconfirmed.")) << entry.key;

        // A cancelled purchase grants nothing.
        DesktopGame::TapAndWait(*game, "/Canvas/StorePanel/Box/Buy1k");
        DesktopGame::TapAndWait(*game, "/Canvas/PurchasePrompt/Dialog/Box/CancelButton");
        EXPECT_EQ(DesktopGame::Coins(*game), before + 1000);
    }
    // Killed right after: the grant was saved before it was confirmed, and nothing is delivered again.
    auto again = desktop.Start();
    EXPECT_EQ(DesktopGame::Coins(*again), 250 + 1000);
}

TEST(DesktopStore, AHouseRewardedCardCountsDownAndPaysTheVideoRewardOnce) {
    DesktopGame desktop;
    auto game = desktop.Start();
    EXPECT_TRUE(DesktopGame::Active(*game, "/Canvas/Adverts/Banner"));
    const int32_t before = DesktopGame::Coins(*game);
    DesktopGame::TapAndWait(*game, "/Canvas/MainMenu/SettingsButton");
    DesktopGame::TapAndWait(*game, "/Canvas/SettingsPanel/Box/VideoButton", 1);
    ASSERT_TRUE(DesktopGame::Active(*game, "/Canvas/Adverts/Rewarded"));
    game->Frames(6 * 60);  // past its countdown: the reward is reported and paid
    EXPECT_EQ(DesktopGame::Coins(*game), before + 50);
    DesktopGame::TapAndWait(*game, "/Canvas/Adverts/Rewarded/Box/CloseButton", 90);
    EXPECT_FALSE(DesktopGame::Active(*game, "/Canvas/Adverts/Rewarded"));
    EXPECT_EQ(DesktopGame::Coins(*game), before + 50);

    // Closed before the end of its countdown: no reward.
    DesktopGame::TapAndWait(*game, "/Canvas/SettingsPanel/Box/VideoButton", 60);
    ASSERT_TRUE(DesktopGame::Active(*game, "/Canvas/Adverts/Rewarded"));
    DesktopGame::TapAndWait(*game, "/Canvas/Adverts/Rewarded/Box/CloseButton", 90);
    EXPECT_EQ(DesktopGame::Coins(*game), before + 50);
}

}  // namespace
}  // namespace app
