#include "game/ui/PopupManager.h"

namespace game {

void PopupManager::OnStart() { instance_ = handleAs<PopupManager>(); }

void PopupManager::OnDestroyed() {
    if (instance_.Get() == this) instance_.Reset();
}

}  // namespace game
