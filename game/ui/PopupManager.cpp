#include "game/ui/PopupManager.h"

namespace game {

void PopupManager::OnStart() { PublishInstance(); }

void PopupManager::OnDestroyed() { RetractInstance(); }

}  // namespace game
