#pragma once
// The one way the player's coin balance changes. Wins, rewards, grants and purchases all go through ChangeCoins, and
// whatever shows a balance before or after a change works it out with SaturatedCoins: a balance never leaves
// 0..kMaxCoins, so a rich player's win stays at the top instead of wrapping round to a debt, and a price larger than
// the balance leaves 0.
#include <cstdint>
#include <limits>

#include "game/save/SaveData.h"

namespace game {

inline constexpr int32_t kMaxCoins = std::numeric_limits<int32_t>::max();

// `balance` + `change`, held within 0..kMaxCoins (a balance already outside is brought inside).
int32_t SaturatedCoins(int32_t balance, int64_t change);

// Adds `change` (negative to spend) to the record's coins; answers how much the balance actually moved.
int64_t ChangeCoins(SaveData& record, int64_t change);

}  // namespace game
