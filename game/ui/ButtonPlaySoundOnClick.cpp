/*
 * Plays a button's clip through the click source that Database shares, with pointer clicks and
 * direct calls both going through PlaySound.
 */
#include "game/ui/ButtonPlaySoundOnClick.h"

#include "engine/audio/AudioSource.h"
#include "engine/reflect/Registry.h"
#include "game/ui/Database.h"

namespace game {

void ButtonPlaySoundOnClick::PlaySound() {
    if (!sound) return;
    const Database* sources = Database::Instance(engine());
    // Either the Database or its source may be absent, so both are checked before playing.
    if (engine::AudioSource* source = sources ? sources->buttonPressSource.Get() : nullptr) source->PlayOneShot(sound);
}

void ButtonPlaySoundOnClick::OnPointerClick(const engine::PointerClick&) { PlaySound(); }

void ButtonPlaySoundOnClick::Register(engine::Registry& registry) {
    registry.Add<ButtonPlaySoundOnClick>()
        .Field("sound", &ButtonPlaySoundOnClick::sound)
        .Operation("PlaySound", &ButtonPlaySoundOnClick::PlaySound);
}

}  // namespace game
