#pragma once
// The letters of the keyboard's fillers and the vertical offsets of their labels, as the round controller is
// constructed: the 28 letters of the Arabic alphabet (U+0627 to U+064A without teh marbuta, the unassigned block
// U+063B-U+063F, the tatweel and alef maksura), each with the lift its glyph needs to sit centred in a key.
#include <cstdint>
#include <span>
#include <vector>

namespace game {

inline const std::vector<char16_t>& DefaultAlphabet() {
    static const std::vector<char16_t> kLetters{
        u'\u0627', u'\u0628', u'\u062A', u'\u062B', u'\u062C', u'\u062D', u'\u062E', u'\u062F', u'\u0630', u'\u0631',
        u'\u0632', u'\u0633', u'\u0634', u'\u0635', u'\u0636', u'\u0637', u'\u0638', u'\u0639', u'\u063A', u'\u0641',
        u'\u0642', u'\u0643', u'\u0644', u'\u0645', u'\u0646', u'\u0647', u'\u0648', u'\u064A'};
    return kLetters;
}

inline const std::vector<int32_t>& DefaultHeightOffsets() {
    static const std::vector<int32_t> kOffsets{0,  10, 10, 10, 13, 13, 13, 10, 10, 12, 12, 12, 12, 13,
                                               13, 10, 10, 12, 12, 10, 10, 5,  5,  10, 10, 12, 12, 13};
    return kOffsets;
}

// Every label sits this far up; a letter of the table adds its own offset.
inline constexpr float kLabelBaseOffset = 8;

// The label's vertical position for `letter`: 8, plus the letter's offset when it is in `alphabet` (and the offsets
// table reaches that far: an authored table may be shorter).
inline float LabelOffset(char16_t letter, std::span<const char16_t> alphabet, std::span<const int32_t> heightOffsets) {
    for (size_t k = 0; k < alphabet.size(); ++k)
        if (alphabet[k] == letter)
            return kLabelBaseOffset + (k < heightOffsets.size() ? static_cast<float>(heightOffsets[k]) : 0.0f);
    return kLabelBaseOffset;
}

}  // namespace game
