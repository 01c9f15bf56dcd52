#include "game/save/Coins.h"

#include <algorithm>

namespace game {

int32_t SaturatedCoins(int32_t balance, int64_t change) {
    // Both sides are within 32 bits of magnitude or clamped to it first, so the sum cannot overflow 64 bits.
    const int64_t step = std::clamp<int64_t>(change, -int64_t{kMaxCoins} - 1, int64_t{kMaxCoins});
    return static_cast<int32_t>(std::clamp<int64_t>(int64_t{balance} + step, 0, kMaxCoins));
}

int64_t ChangeCoins(SaveData& record, int64_t change) {
    const int32_t before = record.coins;
    record.coins = SaturatedCoins(before, change);
    return int64_t{record.coins} - before;
}

}  // namespace game
