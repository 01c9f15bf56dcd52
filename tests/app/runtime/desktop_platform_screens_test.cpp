// The desktop's stand-ins for a phone's own screens, played through the game scene: a house advert card, the share
// sheet and the sandbox store's dialog each cover the game as the phone's would. While one is up the game has lost the
// focus and its time stands still, the back key closes it first, and when it closes the focus comes back, which is
// what the adverts' rounds, the popups' counter and the share reward hang on.
#include <gtest/gtest.h>

#include "engine/backend/InputEvent.h"
#include "engine/core/Engine.h"
#include "game/puzzle/LevelController.h"
#include "game/store/ItemPurchaserManager.h"
#include "game/ui/GameManager.h"
#include "tests/support/DesktopGame.h"

namespace app {
namespace {

using test::DesktopGame;

// Six puzzles played: no tutorial, a 60-second countdown.
constexpr std::string_view kPlayed =
    R"({"coins":300,"levelSaveDatas":[{"levelIndex":100,"wonLevel":true},{"levelIndex":101,"wonLevel":true},)"
    R"({"levelIndex":102,"wonLevel":true},{"levelIndex":103,"wonLevel":true},{"levelIndex":104,"wonLevel":true},)"
    R"({"levelIndex":105,"wonLevel":true}]})";

bool RoundRunning(::test::GameRuntime& game) { return game::GameManager::Static(game.engine()).IsGameRunning; }
const game::LevelController& Round(::test::GameRuntime& game) { return *game::LevelController::Instance(game.engine()); }

void PressBack(::test::GameRuntime& game) {
    game.backend().input().Push(engine::InputEvent::OfKey(engine::InputEvent::Kind::KeyDown, engine::Key::Escape));
    game.backend().input().Push(engine::InputEvent::OfKey(engine::InputEvent::Kind::KeyUp, engine::Key::Escape));
    game.Frames(3);
}

// Plays a round to its win panel.
void Win(::test::GameRuntime& game) {
    DesktopGame::SpellAnswer(game);
    game.Frames(30);
    ASSERT_TRUE(DesktopGame::Active(game, "/Canvas/Gameplay/WinPanel"));
}

TEST(DesktopPlatformScreens, AnInterstitialCardHoldsTheGameUntilItClosesAndTheBackKeyClosesItFirst) {
    DesktopGame desktop;
    auto game = desktop.Start(kPlayed);
    DesktopGame::TapAndWait(*game, "/Canvas/MainMenu/PlayButton", 60);
    Win(*game);
    EXPECT_FALSE(DesktopGame::Active(*game, "/Canvas/Adverts/Interstitial"));  // none after the first round
    DesktopGame::TapAndWait(*game, "/Canvas/Gameplay/WinPanel/Box/NextButton", 200);
    ASSERT_TRUE(RoundRunning(*game));
    EXPECT_FALSE(game->runtime().store().HasKey("PopupCounter"));
    Win(*game);

    // The second round's end: the card covers the game, which has lost the focus as it would on a phone.
    ASSERT_TRUE(DesktopGame::Shown(*game, "/Canvas/Adverts/Interstitial"));
    EXPECT_TRUE(game->engine().covered());
    EXPECT_EQ(game->runtime().store().GetInt("PopupCounter", 0), 1);
    const double time = game->engine().clock().time;
    game->Frames(120);
    EXPECT_DOUBLE_EQ(game->engine().clock().time, time);

    // The back key closes the card, not the win panel under it; nothing else moved meanwhile.
    PressBack(*game);
    EXPECT_FALSE(DesktopGame::Active(*game, "/Canvas/Adverts/Interstitial"));
    EXPECT_FALSE(game->engine().covered());
    EXPECT_TRUE(DesktopGame::Active(*game, "/Canvas/Gameplay/WinPanel"));
    EXPECT_FALSE(RoundRunning(*game));

    // The next round starts from the win panel as ever, with its whole countdown.
    DesktopGame::TapAndWait(*game, "/Canvas/Gameplay/WinPanel/Box/NextButton", 150);
    ASSERT_TRUE(RoundRunning(*game));
    EXPECT_GT(Round(*game).timer, Round(*game).initialTime - 0.5f);
}

TEST(DesktopPlatformScreens, ARewardedCardPaysAtTheEndOfItsCountdownAndTheNextRoundWaitsForItToClose) {
    DesktopGame desktop;
    auto game = desktop.Start(kPlayed);
    DesktopGame::TapAndWait(*game, "/Canvas/MainMenu/PlayButton", 60);
    Win(*game);
    const int32_t won = DesktopGame::Coins(*game);
    DesktopGame::TapAndWait(*game, "/Canvas/Gameplay/WinPanel/Box/X3Button", 5);
    ASSERT_TRUE(DesktopGame::Active(*game, "/Canvas/Adverts/Rewarded"));
    EXPECT_TRUE(game->engine().covered());
    EXPECT_TRUE(DesktopGame::Active(*game, "/Canvas/Adverts/Rewarded/Box/Countdown"));
    EXPECT_FALSE(DesktopGame::Active(*game, "/Canvas/Adverts/Rewarded/Box/WatchedNote"));

    // Its countdown runs on the real clock while the game's stands still; at its end the reward is paid and the
    // card says to close it, in place of the digits.
    game->Frames(6 * 60);
    EXPECT_EQ(DesktopGame::Coins(*game), won + 10);
    EXPECT_FALSE(DesktopGame::Active(*game, "/Canvas/Adverts/Rewarded/Box/Countdown"));
    EXPECT_TRUE(DesktopGame::Active(*game, "/Canvas/Adverts/Rewarded/Box/WatchedNote"));
    game->Frames(10 * 60);
    EXPECT_FALSE(RoundRunning(*game));  // no round starts under the card

    DesktopGame::TapAndWait(*game, "/Canvas/Adverts/Rewarded/Box/CloseButton", 200);
    EXPECT_FALSE(game->engine().covered());
    ASSERT_TRUE(RoundRunning(*game));
    EXPECT_GT(Round(*game).timer, Round(*game).initialTime - 1.5f);  // it began after the close
    EXPECT_EQ(DesktopGame::Coins(*game), won + 10);
}

TEST(DesktopPlatformScreens, TheShareSheetCoversTheGameAndItsRewardIsPaidOnceWhenItCloses) {
    DesktopGame desktop;
    auto game = desktop.Start(R"({"coins":100})");
    DesktopGame::TapAndWait(*game, "/Canvas/MainMenu/SettingsButton");
    DesktopGame::TapAndWait(*game, "/Canvas/SettingsPanel/Box/ShareButton");
    ASSERT_TRUE(DesktopGame::Shown(*game, "/Canvas/ShareNotice/Sheet"));  // it opens though game time stands still
    EXPECT_TRUE(game->engine().covered());
    EXPECT_EQ(desktop.clipboard().text(), "العبوا كلمور\nلعبة مسلية ويوجد فيها تحدي  رائع");
    EXPECT_EQ(game->Find("/Canvas/ShareNotice/Sheet/Box/Shared")->GetComponent<engine::Text>()->text,
              desktop.clipboard().text());
    EXPECT_EQ(DesktopGame::Coins(*game), 100);

    DesktopGame::TapAndWait(*game, "/Canvas/ShareNotice/Sheet/Box/CloseButton");
    EXPECT_FALSE(DesktopGame::Active(*game, "/Canvas/ShareNotice/Sheet"));
    EXPECT_EQ(DesktopGame::Coins(*game), 300);
    EXPECT_EQ(game->runtime().store().GetInt("SHARE_REWARD", 0), 1);

    // Once per key: sharing again and closing with the back key pays nothing more.
    DesktopGame::TapAndWait(*game, "/Canvas/SettingsPanel/Box/ShareButton");
    ASSERT_TRUE(DesktopGame::Active(*game, "/Canvas/ShareNotice/Sheet"));
    PressBack(*game);
    EXPECT_FALSE(DesktopGame::Active(*game, "/Canvas/ShareNotice/Sheet"));
    EXPECT_TRUE(DesktopGame::Active(*game, "/Canvas/SettingsPanel"));  // the press went to the sheet alone
    EXPECT_EQ(DesktopGame::Coins(*game), 300);
}

TEST(DesktopPlatformScreens, WithoutAStoreEveryBuyButtonSaysSoOnScreen) {
    DesktopGame desktop;
    auto game = desktop.Start();
    DesktopGame::TapAndWait(*game, "/Canvas/MainMenu/StoreButton");
    EXPECT_EQ(game->Find("/Canvas/StorePanel/Box/Buy1k/Price")->GetComponent<engine::Text>()->text, "");
    for (const char* button : {"/Canvas/StorePanel/Box/Buy1k", "/Canvas/StorePanel/Box/BuyDoubleTime"}) {
        DesktopGame::TapAndWait(*game, button, 5);
        EXPECT_TRUE(DesktopGame::Active(*game, "/Canvas/Notice/Toast")) << button;
        EXPECT_EQ(game->Find("/Canvas/Notice/Toast/Text")->GetComponent<engine::Text>()->text,
                  "المتجر غير متاح على هذا الجهاز");
        game->Frames(4 * 60);  // the note goes by itself
        EXPECT_FALSE(DesktopGame::Active(*game, "/Canvas/Notice/Toast"));
    }
    for (const engine::LogLine& line : game->engine().log().TakeCaptured())
        EXPECT_EQ(line.level, engine::LogLevel::Info) << line.text;  // expected outcomes, not faults
}

TEST(DesktopPlatformScreens, TheSandboxStoreShowsItsPricesAndNeverSellsAnUnlockTwice) {
    DesktopGame desktop(R"({"store":{"sandbox":true}})");
    auto game = desktop.Start();
    DesktopGame::TapAndWait(*game, "/Canvas/MainMenu/StoreButton");
    auto price = [&](std::string_view button) {
        return game->Find(std::string(button) + "/Price")->GetComponent<engine::Text>()->text;
    };
    EXPECT_EQ(price("/Canvas/StorePanel/Box/Buy1k"), "0.99$");
    EXPECT_EQ(price("/Canvas/StorePanel/Box/BuyDoubleTime"), "2.99$");

    // The dialog is the store's screen: it covers the game while it asks.
    DesktopGame::TapAndWait(*game, "/Canvas/StorePanel/Box/BuyDoubleTime");
    ASSERT_TRUE(DesktopGame::Shown(*game, "/Canvas/PurchasePrompt/Dialog"));
    EXPECT_TRUE(game->engine().covered());
    DesktopGame::TapAndWait(*game, "/Canvas/PurchasePrompt/Dialog/Box/BuyButton");
    EXPECT_FALSE(game->engine().covered());
    EXPECT_TRUE(game::SaveDataManager::Instance(game->engine())->SaveData().doubleTime);
    EXPECT_EQ(price("/Canvas/StorePanel/Box/BuyDoubleTime"), "مفعّل");
    EXPECT_FALSE(game->Find("/Canvas/StorePanel/Box/BuyDoubleTime")->GetComponent<engine::Button>()->interactable);

    // Owned: not offered again, even when asked for by name.
    game::ItemPurchaserManager::Instance(game->engine())->BuyProductID("double_time");
    game->Frames(5);
    EXPECT_FALSE(DesktopGame::Active(*game, "/Canvas/PurchasePrompt/Dialog"));
    EXPECT_EQ(game->Find("/Canvas/Notice/Toast/Text")->GetComponent<engine::Text>()->text, "تملك هذا من قبل");
}

TEST(DesktopPlatformScreens, ARestoreBringsAnUnlockBackAfterTheRecordWasResetAndItSurvivesARestart) {
    DesktopGame desktop(R"({"store":{"sandbox":true}})");
    {
        auto game = desktop.Start();
        DesktopGame::BuyInSandbox(*game, "BuyInfiniteHints");
        ASSERT_TRUE(game::SaveDataManager::Instance(game->engine())->SaveData().infiniteHints);
    }
    // The saved record starts again from nothing (a reset); the store still knows the unlock is owned.
    {
        auto game = desktop.Start(R"({"coins":250})");
        EXPECT_FALSE(game::SaveDataManager::Instance(game->engine())->SaveData().infiniteHints);
        DesktopGame::TapAndWait(*game, "/Canvas/MainMenu/SettingsButton");
        DesktopGame::TapAndWait(*game, "/Canvas/SettingsPanel/Box/RestoreButton");
        const game::SaveData& record = game::SaveDataManager::Instance(game->engine())->SaveData();
        EXPECT_TRUE(record.infiniteHints);
        EXPECT_TRUE(record.noAds);
        EXPECT_EQ(record.coins, 250);
        EXPECT_EQ(game->Find("/Canvas/Notice/Toast/Text")->GetComponent<engine::Text>()->text,
                  "اكتملت استعادة المشتريات");
    }
    {
        auto again = desktop.Start();
        EXPECT_TRUE(game::SaveDataManager::Instance(again->engine())->SaveData().infiniteHints);
    }

    // Reset once more: buying the owned unlock brings it back at once, without a dialog and without paying again.
    auto reset = desktop.Start(R"({"coins":250})");
    DesktopGame::TapAndWait(*reset, "/Canvas/MainMenu/StoreButton");
    DesktopGame::TapAndWait(*reset, "/Canvas/StorePanel/Box/BuyInfiniteHints");
    EXPECT_FALSE(DesktopGame::Active(*reset, "/Canvas/PurchasePrompt/Dialog"));
    EXPECT_TRUE(game::SaveDataManager::Instance(reset->engine())->SaveData().infiniteHints);
}

}  // namespace
}  // namespace app
