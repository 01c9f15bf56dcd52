/*
 * Checks that the leaderboard keeps the highest score per board in a preference store on disk, and
 * that it can also post scores to an HTTP address. Callers use a board's short name, while the
 * stored key and the posted JSON carry the account id it maps to. Each test gets its own folder,
 * and reopening the store there shows what was really saved.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/store/PreferenceStore.h"
#include "services/leaderboard/StoreLeaderboard.h"
#include "tests/support/LoopbackHttpServer.h"
#include "tests/support/TempFolder.h"

namespace services {
namespace {

using ::testing::HasSubstr;

class StoreLeaderboardTest : public ::testing::Test {
protected:
    const engine::TempFolder dir_ = ::test::NewTempFolder("kalimor-services-");
    // Opens the same prefs.sqlite on each call, so a later store sees only what an earlier one
    // left on disk.
    std::unique_ptr<engine::PreferenceStore> Open() {
        std::string error;
        auto store = engine::PreferenceStore::Open(dir_ / "prefs.sqlite", &error);
        EXPECT_TRUE(store) << error;
        return store;
    }
    StoreLeaderboard Board(engine::PreferenceStore& store) {
        return StoreLeaderboard(store, {{"levels", "kalimor.levels"}},
                                [this](std::string line) { errors_.push_back(std::move(line)); });
    }
    std::vector<std::string> errors_;
};

TEST_F(StoreLeaderboardTest, KeepsTheBestScoreDurablyUnderTheBoardsAccountId) {
    {
        auto store = Open();
        StoreLeaderboard board = Board(*store);
        // A board without a score gives nullopt and not 0, since 0 is itself a score that can be
        // submitted.
        EXPECT_EQ(board.Best("levels"), std::nullopt);
        board.SubmitScore("levels", 0);
        board.SubmitScore("levels", 5);
        board.SubmitScore("levels", 3);  // lower: the best stays
        EXPECT_EQ(board.Best("levels"), 5);
        // Saved at once: the store is dropped without a Save of its own.
    }
    auto store = Open();
    // The key is "Leaderboard." followed by the account id, so "levels" is found under
    // "Leaderboard.kalimor.levels". Changing either part would lose sight of scores already saved.
    EXPECT_EQ(store->GetInt("Leaderboard.kalimor.levels"), 5);
    EXPECT_EQ(Board(*store).Best("levels"), 5);
    EXPECT_TRUE(errors_.empty());
}

TEST_F(StoreLeaderboardTest, ABoardTheSettingsDoNotNameIsRefusedWithOneLine) {
    auto store = Open();
    StoreLeaderboard board = Board(*store);
    board.SubmitScore("levles", 4);
    ASSERT_EQ(errors_.size(), 1u);
    EXPECT_THAT(errors_[0], HasSubstr("no board \"levles\""));
    // A refused score must leave no entry behind, not even under the unknown name.
    EXPECT_TRUE(store->Entries().empty());
    EXPECT_EQ(board.Best("levles"), std::nullopt);
}

TEST_F(StoreLeaderboardTest, WithAPostAddressEveryScoreIsAlsoPostedUnderTheBoardsAccountId) {
    test::LoopbackHttpServer games;
    auto store = Open();
    StoreLeaderboard board(*store, {{"levels", "kalimor.levels"}},
                           [this](std::string line) { errors_.push_back(std::move(line)); }, games.Url("/scores"));
    board.SubmitScore("levels", 2);
    board.SubmitScore("levels", 1);  // posted too, as the games service hears every submission
    board.poster()->Drain();
    // Bodies arrive in the order of submission. The score 1 is sent although it does not beat 2,
    // so posting does not depend on the best score changing.
    EXPECT_EQ(games.bodies(), (std::vector<std::string>{R"({"board":"kalimor.levels","score":2})",
                                                        R"({"board":"kalimor.levels","score":1})"}));
    EXPECT_EQ(board.Best("levels"), 2);
    EXPECT_TRUE(errors_.empty());
}

}  // namespace
}  // namespace services
