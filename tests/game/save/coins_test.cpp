#include "game/save/Coins.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace game {
namespace {

TEST(Coins, EveryChangeStaysWithinZeroAndTheTopOfTheRange) {
    constexpr int64_t kHuge = std::numeric_limits<int64_t>::max();
    const struct {
        int32_t balance;
        int64_t change;
        int32_t after;
    } cases[] = {
        {250, 5, 255},
        {255, -5, 250},
        {kMaxCoins, 5, kMaxCoins},              // a win at the top stays there, never a debt
        {kMaxCoins - 2, 5, kMaxCoins},
        {10, -3000, 0},                         // a price beyond the balance leaves nothing, not less
        {0, kHuge, kMaxCoins},                  // changes beyond 32 bits are cut, not wrapped
        {kMaxCoins, -kHuge - 1, 0},
        {-50, 10, 0},                           // a balance already below 0 comes back inside
        {std::numeric_limits<int32_t>::min(), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.balance) + " + " + std::to_string(c.change));
        EXPECT_EQ(SaturatedCoins(c.balance, c.change), c.after);
        SaveData record;
        record.coins = c.balance;
        EXPECT_EQ(ChangeCoins(record, c.change), int64_t{c.after} - c.balance);
        EXPECT_EQ(record.coins, c.after);
    }
}

}  // namespace
}  // namespace game
