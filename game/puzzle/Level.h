#pragma once
// One puzzle of the catalogue: a picture, the word that names it, the level number that orders play, and the texts
// of the win and lose panels. A plain record: the catalogue file and the scene data fill every field.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/json/Record.h"

namespace engine {
class Registry;
class ResourceStore;
}

namespace game {

struct Level {
    std::string spriteName;     // the picture, among the packaged pictures (kImagesFolder)
    std::string correctName;    // the answer, one letter per UTF-16 code unit, 1 to 10 letters
    int32_t level = 0;          // lower numbers are played first; entries may share a number
    std::string correctMessage = "Correct Message";
    std::string wrongMessage = "Wrong Message";

    // The puzzle's picture, asked of the packaged resources on every read: the sprite's name, or "" when none is
    // packaged (or no name is set, or there are no resources).
    std::string sprite(const engine::ResourceStore* resources) const;

    // The answer as UTF-16 code units, one per letter; nullopt with one line in *error when correctName is not
    // valid UTF-8 (an entry that passed the catalogue checks always converts).
    std::optional<std::u16string> AnswerLetters(std::string* error = nullptr) const;

    bool operator==(const Level&) const = default;

    static void Register(engine::Registry& registry);
};
KALIMOR_RECORD(Level, spriteName, correctName, level, correctMessage, wrongMessage);

// The folder of the packaged puzzle pictures among the resources (assets/pictures/).
inline constexpr std::string_view kImagesFolder = "pictures/";

}  // namespace game
