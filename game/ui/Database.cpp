#include "game/ui/Database.h"

namespace game {

void Database::OnCreated() { instance_ = handleAs<Database>(); }

void Database::OnDestroyed() {
    if (instance_.Get() == this) instance_.Reset();
}

}  // namespace game
