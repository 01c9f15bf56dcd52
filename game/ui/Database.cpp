/*
 * Publishes the component as the shared instance at creation and retracts it at destruction.
 */
#include "game/ui/Database.h"

namespace game {

void Database::OnCreated() { PublishInstance(); }

void Database::OnDestroyed() { RetractInstance(); }

}  // namespace game
