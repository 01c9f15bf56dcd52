/*
 * Turns a record's stored text into what a round uses: a picture's sprite name and the answer's
 * letters. With spriteName "cat", sprite() asks for "pictures/cat" and returns that name if it is
 * packaged.
 */
#include "game/puzzle/Level.h"

#include "engine/backend/ResourceStore.h"
#include "engine/reflect/RecordType.h"
#include "engine/text/Utf8.h"

namespace game {

std::string Level::sprite(const engine::ResourceStore* resources) const {
    if (spriteName.empty() || !resources) return {};
    std::string name(kImagesFolder);
    name += spriteName;
    return resources->FindSprite(name) ? name : std::string();
}

std::optional<std::u16string> Level::AnswerLetters(std::string* error) const {
    return engine::Utf8ToUtf16(correctName, error);
}

void Level::Register(engine::Registry& registry) { engine::RegisterRecord<Level>(registry, "Level"); }

}  // namespace game
