// The store and the adverts end to end through their desktop implementations in the game scene: the sandbox store's
// dialog selling a coin pack that survives a restart, and a house rewarded card paying the settings' video reward.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/save/SaveDataManager.h"
#include "tests/support/GameRuntime.h"

namespace app {
namespace {

class DesktopStore : public ::testing::Test {
protected:
    // Desktop services on a data folder of the test's, whose settings.json may turn the sandbox store on.
    std::unique_ptr<::test::GameRuntime> Start(bool sandbox) {
        std::ofstream(data_ / "settings.json", std::ios::trunc)
            << R"({"store":{"sandbox":)" << (sandbox ? "true" : "false") << "}}";
        auto game = std::make_unique<::test::GameRuntime>(::test::GameRuntime::DesktopSettings(data_.path()));
        game->Boot();
        game->Frames(30);
        return game;
    }
    static void TapAndWait(::test::GameRuntime& game, std::string_view ref, int frames = 30) {
        engine::SceneObject* object = game.Find(ref);
        ASSERT_NE(object, nullptr) << ref;
        game.Tap(*object);
        game.Frames(frames);
    }
    static int32_t Coins(::test::GameRuntime& game) {
        return game::SaveDataManager::Instance(game.engine())->SaveData().coins;
    }
    static bool Active(::test::GameRuntime& game, std::string_view ref) {
        const engine::SceneObject* object = game.Find(ref);
        return object && object->activeInHierarchy();
    }

    const engine::TempFolder data_ = ::test::NewTempFolder("kalimor-desktop-store-");
};

TEST_F(DesktopStore, TheSandboxStoreSellsAPackThroughItsDialogAndTheGrantOutlivesARestart) {
    {
        auto game = Start(true);
        const int32_t before = Coins(*game);
        TapAndWait(*game, "/Canvas/MainMenu/StoreButton");
        TapAndWait(*game, "/Canvas/StorePanel/Box/Buy1k");
        ASSERT_TRUE(Active(*game, "/Canvas/PurchasePrompt/Dialog"));
        EXPECT_EQ(game->Find("/Canvas/PurchasePrompt/Dialog/Box/Product")->GetComponent<engine::Text>()->text,
                  "1000 عملة");
        TapAndWait(*game, "/Canvas/PurchasePrompt/Dialog/Box/BuyButton");
        EXPECT_FALSE(Active(*game, "/Canvas/PurchasePrompt/Dialog"));
        EXPECT_EQ(Coins(*game), before + 1000);
        EXPECT_TRUE(game::SaveDataManager::Instance(game->engine())->SaveData().noAds);
        for (const auto& entry : game->runtime().store().Entries())
            EXPECT_FALSE(entry.key.starts_with("SandboxStore.unconfirmed.")) << entry.key;

        // A cancelled purchase grants nothing.
        TapAndWait(*game, "/Canvas/StorePanel/Box/Buy1k");
        TapAndWait(*game, "/Canvas/PurchasePrompt/Dialog/Box/CancelButton");
        EXPECT_EQ(Coins(*game), before + 1000);
    }
    // Killed right after: the grant was saved before it was confirmed, and nothing is delivered again.
    auto again = Start(true);
    EXPECT_EQ(Coins(*again), 250 + 1000);
}

TEST_F(DesktopStore, AHouseRewardedCardCountsDownAndPaysTheVideoRewardOnce) {
    auto game = Start(false);
    EXPECT_TRUE(Active(*game, "/Canvas/Adverts/Banner"));
    const int32_t before = Coins(*game);
    TapAndWait(*game, "/Canvas/MainMenu/SettingsButton");
    TapAndWait(*game, "/Canvas/SettingsPanel/Box/VideoButton", 1);
    ASSERT_TRUE(Active(*game, "/Canvas/Adverts/Rewarded"));
    game->Frames(6 * 60);  // past its countdown: the reward is reported and paid
    EXPECT_EQ(Coins(*game), before + 50);
    TapAndWait(*game, "/Canvas/Adverts/Rewarded/Box/CloseButton", 90);
    EXPECT_FALSE(Active(*game, "/Canvas/Adverts/Rewarded"));
    EXPECT_EQ(Coins(*game), before + 50);

    // Closed before the end of its countdown: no reward.
    TapAndWait(*game, "/Canvas/SettingsPanel/Box/VideoButton", 60);
    ASSERT_TRUE(Active(*game, "/Canvas/Adverts/Rewarded"));
    TapAndWait(*game, "/Canvas/Adverts/Rewarded/Box/CloseButton", 90);
    EXPECT_EQ(Coins(*game), before + 50);
}

}  // namespace
}  // namespace app
