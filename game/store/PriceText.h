#pragma once
// How the offer panels write prices and amounts: a whole price shows as one cent less ("{0}$" of the price as a
// single-precision number minus 0.01, in its shortest form), so 5 shows as 4.99$.
#include <cstdint>
#include <string>

namespace game {

std::string PriceText(int32_t price);
// The shortest text of a single-precision number that reads back as the same number ("4.99", "13000").
std::string ShortestText(float value);

}  // namespace game
