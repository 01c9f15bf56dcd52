/*
 * Publishes the shared audio sources on creation and withdraws them on destruction, so code such
 * as ButtonPlaySoundOnClick can find them through the engine without holding its own handle.
 */
#include "game/ui/Database.h"

#include "engine/reflect/Registry.h"

namespace game {

void Database::OnCreated() { PublishInstance(); }

void Database::OnDestroyed() { RetractInstance(); }

void Database::Register(engine::Registry& registry) {
    registry.Add<Database>()
        .Field("buttonPressSource", &Database::buttonPressSource)
        .Field("timerEndSource", &Database::timerEndSource)
        .Field("powerupPurchase", &Database::powerupPurchase)
        .StaticProperty("Instance", [](engine::Engine& e) { return Database::InstanceHandle(e); });
}

}  // namespace game
