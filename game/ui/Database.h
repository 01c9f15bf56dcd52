#pragma once
// The three audio sources the game shares: the click sound of every button, the sound of a countdown running out and
// the sound of a bought power-up. One in the game scene, published as Instance when it is created; the layout sets
// the sources.
#include <string_view>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SingleInstance.h"

namespace engine {
class Registry;
}

namespace game {

class Database : public engine::Component, public engine::SingleInstance<Database> {
public:
    static constexpr std::string_view kTypeName = "Database";

    // Instance(engine): the one created last; null once it is gone.

    engine::Handle<engine::AudioSource> buttonPressSource;  // plays click sounds one-shot
    engine::Handle<engine::AudioSource> timerEndSource;     // played from its start when a countdown runs out
    engine::Handle<engine::AudioSource> powerupPurchase;    // played from its start when a power-up is bought

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnDestroyed() override;
};

}  // namespace game
