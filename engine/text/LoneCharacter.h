#pragma once
// Whether a character can be shown on its own, as on a key or in one answer slot: a combining mark needs a letter to
// sit on, and a space, a control or a formatting character draws nothing a player could see. Told by the character's
// class in the Unicode bidirectional data (FriBidi's).
#include <cstdint>

namespace engine {

enum class LoneCharacter : uint8_t { Shown, Mark, Blank };

LoneCharacter ClassifyLoneCharacter(char32_t c);

}  // namespace engine
