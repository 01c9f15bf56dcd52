// The sandbox store's ledger across starts: a purchase the game has not confirmed is delivered again at the next
// start, with its token, until the game confirms it; owned unlocks come back by a restore and are never sold twice.
#include "services/purchasing/DesktopPurchasing.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/store/PreferenceStore.h"
#include "tests/support/TempFolder.h"

namespace services {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What the game hears from the store, one line per report.
class Journal final : public PurchasingListener {
public:
    std::vector<std::string> lines;
    void OnInitialized() override { lines.push_back("initialized"); }
    void OnInitializeFailed(std::string_view reason) override { lines.push_back("init failed " + std::string(reason)); }
    void OnPurchaseCompleted(std::string_view product, std::string_view transaction) override {
        lines.push_back("completed " + std::string(product) + " " + std::string(transaction));
    }
    void OnPurchasePending(std::string_view product, std::string_view) override {
        lines.push_back("pending " + std::string(product));
    }
    void OnPurchaseFailed(std::string_view product, std::string_view reason) override {
        lines.push_back("failed " + std::string(product) + " " + std::string(reason));
    }
    void OnRestoreFinished(bool ok) override { lines.push_back(ok ? "restored" : "restore failed"); }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
};

// The player's side of the dialog: answers as told and counts the questions.
class Prompt final : public PurchasePrompt {
public:
    bool answer = true;
    int asked = 0;
    void Ask(std::string_view, std::function<void(bool)> reply) override {
        ++asked;
        reply(answer);
    }
};

const std::vector<ProductDefinition> kProducts = {{"coins_100", ProductKind::Consumable},
                                                  {"no_ads", ProductKind::NonConsumable}};

class DesktopPurchasingTest : public ::testing::Test {
protected:
    // One start of the game: the store file opened afresh, so only what the ledger saved is there.
    void Start() {
        shop_.reset();
        store_.reset();
        std::string error;
        store_ = engine::PreferenceStore::Open(dir_ / "prefs.sqlite", &error,
                                               [this](const std::string& line) { errors_.push_back(line); });
        ASSERT_TRUE(store_) << error;
        shop_ = std::make_unique<DesktopPurchasing>(true, *store_, [this](const std::string& line) {
            errors_.push_back(line);
        });
        shop_->SetPrompt(&prompt_);
        shop_->SetListener(&journal_);
        shop_->Initialize(kProducts);
    }

    engine::TempFolder dir_ = test::NewTempFolder("kalimor-sandbox-");
    std::vector<std::string> errors_;
    Journal journal_;
    Prompt prompt_;
    std::unique_ptr<engine::PreferenceStore> store_;
    std::unique_ptr<DesktopPurchasing> shop_;
};

TEST_F(DesktopPurchasingTest, AnUnconfirmedPurchaseIsDeliveredAgainAtEachStartUntilConfirmed) {
    Start();
    EXPECT_THAT(journal_.Take(), ElementsAre("initialized"));
    shop_->Purchase("coins_100");
    EXPECT_THAT(journal_.Take(), ElementsAre("completed coins_100 sandbox-1"));

    // The game stopped before it confirmed: the purchase comes back, with the same token, start after start.
    for (int start = 0; start < 2; ++start) {
        Start();
        EXPECT_THAT(journal_.Take(), ElementsAre("initialized", "completed coins_100 sandbox-1"));
    }
    shop_->Confirm("coins_100", "sandbox-1");
    Start();
    EXPECT_THAT(journal_.Take(), ElementsAre("initialized"));

    // Tokens are never reused, across starts too.
    shop_->Purchase("coins_100");
    EXPECT_THAT(journal_.Take(), ElementsAre("completed coins_100 sandbox-2"));
    EXPECT_THAT(errors_, IsEmpty());
}

TEST_F(DesktopPurchasingTest, OwnedUnlocksComeBackByARestoreAndAreNeverSoldTwice) {
    Start();
    shop_->Purchase("no_ads");
    shop_->Purchase("coins_100");
    shop_->Confirm("no_ads", "sandbox-1");
    shop_->Confirm("coins_100", "sandbox-2");
    journal_.Take();

    Start();
    journal_.Take();
    shop_->Restore();  // the unlock only: a consumable spent is gone
    EXPECT_THAT(journal_.Take(), ElementsAre("completed no_ads sandbox-1", "restored"));

    prompt_.asked = 0;
    shop_->Purchase("no_ads");
    EXPECT_THAT(journal_.Take(), ElementsAre("completed no_ads sandbox-1"));
    EXPECT_EQ(prompt_.asked, 0);  // owned: delivered free, without the dialog

    // A cancelled dialog sells nothing and leaves nothing to deliver again.
    prompt_.answer = false;
    shop_->Purchase("coins_100");
    EXPECT_THAT(journal_.Take(), ElementsAre("failed coins_100 UserCancelled"));
    Start();
    EXPECT_THAT(journal_.Take(), ElementsAre("initialized"));
    EXPECT_THAT(errors_, IsEmpty());
}

}  // namespace
}  // namespace services
