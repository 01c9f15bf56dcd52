#include "game/puzzle/KeyboardLetters.h"

#include <algorithm>
#include <utility>

#include "engine/random/Random.h"

namespace game {

std::vector<char16_t> ShuffledKeyboardLetters(std::u16string_view answer, std::span<const char16_t> alphabet,
                                              engine::Random& random) {
    // Each letter gets a random number and the letters are ordered by them; equal numbers keep the answer's order.
    std::vector<std::pair<float, char16_t>> drawn;
    drawn.reserve(answer.size());
    for (char16_t letter : answer) drawn.emplace_back(random.Range(0.0f, 1.0f), letter);
    std::stable_sort(drawn.begin(), drawn.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<char16_t> letters;
    letters.reserve(std::max(answer.size(), kKeyboardKeys));
    for (const auto& entry : drawn) letters.push_back(entry.second);

    if (alphabet.empty()) return letters;
    const int alphabetSize = static_cast<int>(alphabet.size());
    for (size_t n = answer.size(); n < kKeyboardKeys; ++n) {
        // The position first, then the letter: the order of the draws is part of what a seed replays.
        const int position = random.Range(0, static_cast<int>(letters.size()));
        const char16_t filler = alphabet[static_cast<size_t>(random.Range(0, alphabetSize))];
        letters.insert(letters.begin() + position, filler);
    }
    return letters;
}

}  // namespace game
