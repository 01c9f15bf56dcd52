/*
 * Gathers the registration of the game's UI components behind one call, which passes the same
 * registry to each component's static Register in turn.
 */
#include "game/ui/UiTypes.h"

#include "game/ui/ButtonPlaySoundOnClick.h"
#include "game/ui/Database.h"
#include "game/ui/GainedMoneyCoinTextAnimationPanel.h"
#include "game/ui/GameManager.h"
#include "game/ui/LowerMusicVolumeOnShow.h"
#include "game/ui/NoticeToast.h"
#include "game/ui/OnEnableSetBackButtonAction.h"
#include "game/ui/PlaySoundAnimationEvent.h"
#include "game/ui/PointAtTarget.h"
#include "game/ui/PopupManager.h"
#include "game/ui/TypingField.h"
#include "game/ui/UIManager.h"
#include "game/ui/WideLayout.h"
#include "game/ui/behaviours/BehaviourTypes.h"

namespace game {

// A new UI component needs its header included above and its own call here; nothing is discovered
// automatically.
void RegisterUiTypes(engine::Registry& registry) {
    GameManager::Register(registry);
    Database::Register(registry);
    PopupManager::Register(registry);
    WideLayout::Register(registry);
    NoticeToast::Register(registry);
    PointAtTarget::Register(registry);
    GainedMoneyCoinTextAnimationPanel::Register(registry);
    OnEnableSetBackButtonAction::Register(registry);
    ButtonPlaySoundOnClick::Register(registry);
    PlaySoundAnimationEvent::Register(registry);
    LowerMusicVolumeOnShow::Register(registry);
    // The behaviours come as a group through their own function, so this list does not name them
    // one by one.
    RegisterBehaviourTypes(registry);
    UIManager::Register(registry);
    TypingField::Register(registry);
}

}  // namespace game
