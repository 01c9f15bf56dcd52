#pragma once
// The letters of the ten keys: the answer's letters in a random order, with random letters of the alphabet put in
// front of or between them until there are ten. A filler never goes after the last letter, so the last key always
// holds a letter of the answer. Draws from the engine's shared generator in a fixed order, so a seeded session
// replays the same keyboard.
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace engine {
class Random;
}

namespace game {

inline constexpr size_t kKeyboardKeys = 10;

// An empty `alphabet` adds no fillers.
std::vector<char16_t> ShuffledKeyboardLetters(std::u16string_view answer, std::span<const char16_t> alphabet,
                                              engine::Random& random);

}  // namespace game
