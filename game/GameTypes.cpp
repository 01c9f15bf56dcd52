/*
 * Passes one registry through the save, puzzle, online, UI and store registration functions in
 * turn, so one call covers all five groups.
 */
#include "game/GameTypes.h"

#include "game/online/OnlineTypes.h"
#include "game/puzzle/PuzzleTypes.h"
#include "game/save/SaveTypes.h"
#include "game/store/StoreTypes.h"
#include "game/ui/UiTypes.h"

namespace game {

void RegisterGameTypes(engine::Registry& registry) {
    RegisterSaveTypes(registry);
    RegisterPuzzleTypes(registry);
    RegisterOnlineTypes(registry);
    RegisterUiTypes(registry);
    RegisterStoreTypes(registry);
}

}  // namespace game
