/*
 * Joins the picture folder and the sprite name into a resource path to look up, and converts the
 * UTF-8 answer to UTF-16.
 */
#include "game/puzzle/Level.h"

#include "engine/text/Utf8.h"
#include "game/puzzle/ImageResources.h"

namespace game {

std::string Level::sprite(const ImageResources& images) const {
    if (spriteName.empty()) return {};
    std::string path(kImagesFolder);
    path += spriteName;
    return images.FindImage(path);
}

std::optional<std::u16string> Level::AnswerLetters(std::string* error) const {
    return engine::Utf8ToUtf16(correctName, error);
}

}  // namespace game
