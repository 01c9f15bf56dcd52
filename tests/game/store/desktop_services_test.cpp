// The store and the adverts through their desktop implementations: the sandbox store confirming a purchase in a
// dialog, the desktop store without a sandbox refusing every purchase, and the house adverts paying a rewarded card
// once.
#include <gtest/gtest.h>

#include "game/save/SaveDataManager.h"
#include "game/store/AdvertisementManager.h"
#include "game/store/ItemPurchaserManager.h"
#include "services/advertising/HouseAdverts.h"
#include "services/purchasing/DesktopPurchasing.h"
#include "tests/game/GameFixture.h"

namespace game {
namespace {

// The player's side of the sandbox's dialog: it answers every question as told.
class AnsweringPrompt final : public services::PurchasePrompt {
public:
    bool answer = true;
    std::vector<std::string> asked;
    void Ask(std::string_view product, std::function<void(bool)> reply) override {
        asked.emplace_back(product);
        reply(answer);
    }
};

// A stage that remembers the card on show, so the test can count it down and close it as a player would.
class RecordingStage final : public services::AdvertStage {
public:
    bool bannerShown = false;
    services::AdvertStage::CardReports card;
    void ShowBanner(services::BannerPosition) override { bannerShown = true; }
    void HideBanner() override { bannerShown = false; }
    void ShowCard(services::AdvertKind, CardReports reports) override { card = std::move(reports); }
};

class DesktopServicesTest : public test::GameFixture {
protected:
    void InstallWith(services::Purchasing* purchasing, services::Advertising* advertising) {
        GameServicesSetup setup;
        setup.store = store_.get();
        setup.services = doubles_.bundle();
        // A service the test does not bring is its double.
        if (purchasing) setup.services.purchasing = purchasing;
        if (advertising) setup.services.advertising = advertising;
        setup.storeSettings.android = {.app = "app", .banner = "b", .interstitial = "i", .rewarded = "r"};
        GameServices::Install(engine_, std::move(setup));
        Add<SaveDataManager>("Save");
    }
    std::vector<std::string> InfoAndErrorLines() {
        std::vector<std::string> out;
        for (const auto& line : engine_.log().TakeCaptured()) out.push_back(line.text);
        return out;
    }
};

TEST_F(DesktopServicesTest, TheSandboxStoreSellsAfterTheDialogAndKeepsEachGrantOnce) {
    services::DesktopPurchasing store(true, *store_, [](std::string line) { ADD_FAILURE() << line; });
    AnsweringPrompt prompt;
    store.SetPrompt(&prompt);
    InstallWith(&store, nullptr);
    auto& purchaser = Add<ItemPurchaserManager>("Purchaser");
    Frame();
    ASSERT_TRUE(purchaser.IsInitialized());
    const int32_t before = SaveDataManager::Instance(engine_)->SaveData().coins;

    purchaser.BuyProductID(std::string_view("3k"));
    EXPECT_EQ(prompt.asked, std::vector<std::string>{"3k"});
    EXPECT_EQ(SaveDataManager::Instance(engine_)->SaveData().coins, before + 3000);
    // Confirmed: nothing is left to deliver again, and the grant's token is kept.
    for (const auto& entry : store_->Entries()) EXPECT_FALSE(entry.key.starts_with("SandboxStore.unconfirmed."));
    EXPECT_TRUE(store_->HasKey("IAP.granted.sandbox-1"));

    prompt.answer = false;  // the player cancels the next one
    purchaser.BuyProductID(std::string_view("double_time"));
    EXPECT_FALSE(SaveDataManager::Instance(engine_)->SaveData().doubleTime);
    const std::vector<std::string> lines = InfoAndErrorLines();
    EXPECT_EQ(lines.back(), "OnPurchaseFailed: FAIL. Product: 'double_time', PurchaseFailureReason: UserCancelled");
}

TEST_F(DesktopServicesTest, WithoutASandboxTheDesktopStoreIsNotAvailable) {
    services::DesktopPurchasing store(false, *store_, [](std::string line) { ADD_FAILURE() << line; });
    InstallWith(&store, nullptr);
    auto& purchaser = Add<ItemPurchaserManager>("Purchaser");
    Frame();
    purchaser.BuyProductID(std::string_view("3k"));
    EXPECT_EQ(InfoAndErrorLines(), (std::vector<std::string>{"OnInitializeFailed InitializationFailureReason:"
                                                             "PurchasingUnavailable",
                                                             "BuyProductID FAIL. Not initialized."}));
}

TEST_F(DesktopServicesTest, AHouseRewardedCardPaysOnceWhenItsCountdownEndsAndNotWhenClosedEarly) {
    services::HouseAdverts adverts;
    RecordingStage stage;
    adverts.SetStage(&stage);
    InstallWith(nullptr, &adverts);
    Add<AdvertisementManager>("Ads");
    Frame();
    EXPECT_TRUE(stage.bannerShown);
    ASSERT_TRUE(AdvertisementManager::IsVideoReady(engine_));

    int paid = 0, closed = 0;
    AdvertisementManager::ShowVideo(engine_, [&](bool rewarded) { ++(rewarded ? paid : closed); });
    stage.card.watched();
    stage.card.watched();  // a card reports its reward at most once
    stage.card.closed();
    stage.card.closed();
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(closed, 0);

    ASSERT_TRUE(AdvertisementManager::IsVideoReady(engine_));  // loaded again after the close
    AdvertisementManager::ShowVideo(engine_, [&](bool rewarded) { ++(rewarded ? paid : closed); });
    stage.card.closed();  // closed before its countdown ended
    stage.card.watched();
    for (int i = 0; i < 120; ++i) Frame();
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(closed, 1);
    adverts.SetStage(nullptr);
}

}  // namespace
}  // namespace game
