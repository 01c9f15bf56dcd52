#pragma once
// Gives a button its click sound: a pointer click on its scene object, or PlaySound() from code (a key pressed by a
// power-up), plays `sound` once on top of whatever the shared click source (Database::buttonPressSource) plays.
// Without a clip, or without that source, nothing sounds.
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/ClickReceiver.h"

namespace engine {
class Registry;
}

namespace game {

class ButtonPlaySoundOnClick : public engine::Component, public engine::ClickReceiver {
public:
    static constexpr std::string_view kTypeName = "ButtonPlaySoundOnClick";

    std::shared_ptr<const engine::AudioClip> sound;  // set by the layout; may be left empty

    void PlaySound();
    void OnPointerClick(const engine::PointerClick& click) override;

    static void Register(engine::Registry& registry);
};

}  // namespace game
