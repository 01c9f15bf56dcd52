#pragma once
// How the game shapes Arabic texts it shows in display form (the round's messages, fixed labels): without harakat,
// and with Arabic-Indic digits.
#include "engine/text/ArabicShaper.h"

namespace game {

inline constexpr engine::ArabicShapeOptions kGameTextShaping{.hideDiacritics = true, .arabicIndicDigits = true};

}  // namespace game
