/*
 * Turns whole prices into the text shown on offers, through a shortest float-to-text conversion
 * that ignores the locale.
 */
#include "game/store/PriceText.h"

#include <charconv>

namespace game {

std::string ShortestText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string PriceText(int32_t price) { return ShortestText(static_cast<float>(price) + -0.01f) + "$"; }

}  // namespace game
