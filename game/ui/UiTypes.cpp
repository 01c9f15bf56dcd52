#include "game/ui/UiTypes.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/PointerDispatcher.h"
#include "game/ui/ButtonPlaySoundOnClick.h"
#include "game/ui/GainedMoneyCoinTextAnimationPanel.h"
#include "game/ui/LowerMusicVolumeOnShow.h"
#include "game/ui/NoticeToast.h"
#include "game/ui/OnEnableSetBackButtonAction.h"
#include "game/ui/PlaySoundAnimationEvent.h"
#include "game/ui/PointAtTarget.h"
#include "game/ui/TypingField.h"
#include "game/ui/UIManager.h"
#include "game/ui/WideLayout.h"
#include "game/ui/behaviours/BehaviourTypes.h"

namespace game {

void RegisterUiTypes(engine::Registry& registry) {
    WideLayout::Register(registry);
    NoticeToast::Register(registry);
    PointAtTarget::Register(registry);

    registry.Add<GainedMoneyCoinTextAnimationPanel>()
        .Field("coinsHolderText", &GainedMoneyCoinTextAnimationPanel::coinsHolderText)
        .Field("coinsAmountText", &GainedMoneyCoinTextAnimationPanel::coinsAmountText)
        .Property("currentCoins", &GainedMoneyCoinTextAnimationPanel::currentCoins)
        .Property("lastCoins", &GainedMoneyCoinTextAnimationPanel::lastCoins)
        .Property("amount", &GainedMoneyCoinTextAnimationPanel::amount)
        .Operation("Show", &GainedMoneyCoinTextAnimationPanel::Show)
        .Operation("StartAnimation", &GainedMoneyCoinTextAnimationPanel::StartAnimation);

    registry.Add<OnEnableSetBackButtonAction>()
        .Field("clicked", &OnEnableSetBackButtonAction::clicked)
        .Field("button", &OnEnableSetBackButtonAction::button);

    registry.Add<ButtonPlaySoundOnClick>()
        .Field("sound", &ButtonPlaySoundOnClick::sound)
        .Operation("PlaySound", &ButtonPlaySoundOnClick::PlaySound);

    registry.Add<PlaySoundAnimationEvent>()
        .Property("source", &PlaySoundAnimationEvent::source)
        .Field("clip", &PlaySoundAnimationEvent::clip)
        .Field("resetPitchOnEnable", &PlaySoundAnimationEvent::resetPitchOnEnable)
        .Property("repeatCount", &PlaySoundAnimationEvent::repeatCount)
        .Field("maxRepeatCount", &PlaySoundAnimationEvent::maxRepeatCount)
        .Operation("Play", &PlaySoundAnimationEvent::Play);

    registry.Add<LowerMusicVolumeOnShow>().Field("musicSource", &LowerMusicVolumeOnShow::musicSource);

    RegisterBehaviourTypes(registry);

    registry.Add<UIManager>()
        .Field("coinsText", &UIManager::coinsText)
        .Field("levelText", &UIManager::levelText)
        .Field("soundOffs", &UIManager::soundOffs)
        .Field("musicOffs", &UIManager::musicOffs)
        .Field("gainedMoneyPanel", &UIManager::gainedMoneyPanel)
        .Field("gainedMoneyText", &UIManager::gainedMoneyText)
        .Field("winPanel", &UIManager::winPanel)
        .Field("winMessageText", &UIManager::winMessageText)
        .Field("losePanel", &UIManager::losePanel)
        .Field("loseMessageText", &UIManager::loseMessageText)
        .Field("audioMixer", &UIManager::audioMixer)
        .Property("lastBeforeScreen", &UIManager::lastBeforeScreen)
        .Property("lastScreen", &UIManager::lastScreen)
        .Field("currentScreen", &UIManager::currentScreen)
        .Property("levelsLoadedCounter", &UIManager::levelsLoadedCounter)
        .Property("addedCoinsValue", &UIManager::addedCoinsValue)
        .Operation("UpdateUI", &UIManager::UpdateUI)
        .Operation("ShowGainedCoinsPanel", &UIManager::ShowGainedCoinsPanel)
        .Operation("SetCoinsAddedValue", &UIManager::SetCoinsAddedValue)
        .Operation("SlideIn", &UIManager::SlideIn)
        .Operation("SlideOut", &UIManager::SlideOut)
        .Operation("SlideInLastScreen", &UIManager::SlideInLastScreen)
        .Operation("SlideOutCurrentScreen", &UIManager::SlideOutCurrentScreen)
        .Operation("ResetTriggerAnimations", &UIManager::ResetTriggerAnimations)
        .Operation("OnWin", &UIManager::OnWin)
        .Operation("OnLose", &UIManager::OnLose)
        .Operation("OnLevelLoaded", &UIManager::OnLevelLoaded)
        .Operation("OnWinButtonPress", &UIManager::OnWinButtonPress)
        .Operation("OnMoneyX3Press", &UIManager::OnMoneyX3Press)
        .Operation("OnReportLevelPress", &UIManager::OnReportLevelPress)
        .Operation("OnLoseButtonPress", &UIManager::OnLoseButtonPress)
        .Operation("OnSponsorGetMoneyButtonPress", &UIManager::OnSponsorGetMoneyButtonPress)
        // Starts the routine on the manager, as the continue controls do.
        .Operation("ContinueLevelsAfterAnimation",
                   [](UIManager& ui) { ui.StartRoutine(ui.ContinueLevelsAfterAnimation()); })
        .Operation("ToggleMusic", &UIManager::ToggleMusic)
        .Operation("SetMusic", &UIManager::SetMusic)
        .Operation("ToggleSFX", &UIManager::ToggleSFX)
        .Operation("SetSFX", &UIManager::SetSFX)
        .StaticProperty("Instance", [](engine::Engine& e) { return UIManager::InstanceHandle(e); })
        // The dispatcher itself is the app's; what matters to a script is whether it takes clicks.
        .StaticProperty("eventSystem", [](engine::Engine& e) {
            const engine::PointerDispatcher* dispatcher = UIManager::eventSystem(e);
            return dispatcher ? nlohmann::json{{"enabled", dispatcher->enabled}} : nlohmann::json();
        });

    registry.Add<TypingField>().Field("label", &TypingField::label).Field("submit", &TypingField::submit);
}

}  // namespace game
