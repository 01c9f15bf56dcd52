#pragma once
// What a power-up button sells. The numbers are those scenes and scripts may give instead of the names.
#include <cstdint>

namespace game {

enum class PowerupType : int32_t {
    HintWithPlace = 0,    // places every letter of the answer but the last
    SimpleHint = 1,       // empties the slots and bounces the key of the first letter three times
    Timex3 = 2,           // sets the countdown to three times the round's size
    ReplaceQuestion = 3,  // records the puzzle as played and starts another
};

// The two that only help with the answer; the unlimited-hints unlock makes these free.
constexpr bool IsHint(PowerupType type) { return type == PowerupType::HintWithPlace || type == PowerupType::SimpleHint; }

}  // namespace game
