#pragma once
// One puzzle of the catalogue: a picture, the word that names it, the level number that orders play, and the texts
// of the win and lose panels. A plain record: the catalogue file and the scene data fill every field.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Record.h"

namespace game {

class ImageResources;

struct Level {
    std::string spriteName;     // the picture, among the packaged images under "Images/"
    std::string correctName;    // the answer, one letter per UTF-16 code unit, 1 to 10 letters
    int32_t level = 0;          // lower numbers are played first; entries may share a number
    std::string correctMessage = "Correct Message";
    std::string wrongMessage = "Wrong Message";

    // The puzzle's picture, asked of the packaged images on every read: "" when none is packaged (or no name is set).
    std::string sprite(const ImageResources& images) const;

    // The answer as UTF-16 code units, one per letter; nullopt with one line in *error when correctName is not
    // valid UTF-8 (an entry that passed the catalogue checks always converts).
    std::optional<std::u16string> AnswerLetters(std::string* error = nullptr) const;

    bool operator==(const Level&) const = default;
};
KALIMOR_RECORD(Level, spriteName, correctName, level, correctMessage, wrongMessage);

// The folder of the packaged puzzle pictures.
inline constexpr std::string_view kImagesFolder = "Images/";

}  // namespace game
