#pragma once
// Whether the answer the player built is the puzzle's: position by position, by UTF-16 code unit, without
// normalisation. Empty places (U+0000) and taken-back places (".") never match a letter.
#include <span>
#include <string_view>

namespace game {

constexpr bool AnswerComplete(std::span<const char16_t> built, std::u16string_view answer) {
    if (built.size() != answer.size()) return false;
    for (size_t i = 0; i < built.size(); ++i)
        if (built[i] != answer[i]) return false;
    return true;
}

}  // namespace game
