#pragma once
// Owns the screens of the game scene and the numbers shown on them. A screen is a top-level panel with its own
// animator (triggers "In" and "Out"; the game screen, named "Gameplay", also the boolean "IsWideScreen"), and is
// referred to through that animator. UIManager:
//   - slides screens in and out, keeps a two-deep history for going back, holds all UI input off while a screen
//     slides in, and tells GameManager that play is paused whenever the current screen's name lacks "Game";
//   - refreshes the HUD (coins, level number, sound-off and music-off indicators) from the saved record;
//   - opens the win and lose panels with the puzzle's shaped message and runs their buttons;
//   - announces coin gains through the coin gain panel, and pays the sponsor reward;
//   - shows the special offer's gift button from the fourth round start on;
//   - holds the music and sound-effect switches, applied to the mixer's "Music Volume" and "SFX Volume".
// One in the game scene, published as Instance when it is created. Its handlers on the round controller's events go
// with it.
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/event/Subscription.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"
#include "game/save/SaveData.h"

namespace engine {
class PointerDispatcher;
class Registry;
}

namespace game {

class GainedMoneyCoinTextAnimationPanel;

class UIManager : public engine::Component, public engine::SingleInstance<UIManager> {
public:
    static constexpr std::string_view kTypeName = "UIManager";
    static constexpr std::string_view kGameScreenName = "Gameplay";
    static constexpr float kMutedDecibels = -80;

    // Instance(engine): the one created last; null once it is gone.

    // The UI input dispatcher the engine's manager took at its start (the app's; it outlives the engine). Null before
    // the start, or when the app runs without one.
    static engine::PointerDispatcher* eventSystem(const engine::Engine& engine);

    // The history of screens: the layout sets the first current screen, slide-ins the rest.
    engine::Handle<engine::Animator> lastBeforeScreen() const { return lastBeforeScreen_; }
    engine::Handle<engine::Animator> lastScreen() const { return lastScreen_; }
    // Round starts seen since creation, and the coins of the last won round as the round controller told them.
    int32_t levelsLoadedCounter() const { return levelsLoadedCounter_; }
    int32_t addedCoinsValue() const { return addedCoinsValue_; }

    // --- HUD and coins
    void UpdateUI();
    void ShowGainedCoinsPanel(int32_t coins);
    void SetCoinsAddedValue(int32_t addedCoins) { addedCoinsValue_ = addedCoins; }

    // --- screens
    void SlideIn(engine::Animator& screen);
    void SlideOut(engine::Animator& screen);
    // Nothing to slide while the history is still empty.
    void SlideInLastScreen();
    void SlideOutCurrentScreen();
    // Clears "In" and "Out" on the current, last and before-last screens that are set.
    void ResetTriggerAnimations();

    // --- round ends and their panels' buttons
    void OnWin();
    void OnLose();
    void OnLevelLoaded();
    void OnWinButtonPress();
    void OnMoneyX3Press();
    // What OnMoneyX3Press hands the advert manager for one press: it hears that video's reports.
    std::function<void(bool finished)> TripleCoinsCallback();
    void OnReportLevelPress();
    void OnLoseButtonPress();
    void OnSponsorGetMoneyButtonPress();
    // Starts the next round once the coin animation has had its time (or the player tapped), then 1.75 s later.
    engine::Routine ContinueLevelsAfterAnimation();

    // --- sound switches
    void ToggleMusic();
    void SetMusic();
    void ToggleSFX();
    void SetSFX();

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    // A slide-in under way: its steps after the first run, each scheduled by the one before, on the tools' host, so
    // a slide ends even while this manager's object is inactive. Each step finds the manager and the screen again.
    struct Slide {
        engine::Handle<UIManager> ui;
        engine::Handle<engine::Animator> screen;
        engine::PointerDispatcher* dispatcher;  // held off until the screen is in
    };

    void SlideInScreen(engine::Handle<engine::Animator> screen);
    static void EnterScreen(const Slide& slide);
    static void AwaitScreenEnd(const Slide& slide);
    static void GiveInputBack(const Slide& slide);
    void RecordInHistory(const engine::Handle<engine::Animator>& screen);
    void SlideOutScreen(engine::Handle<engine::Animator> screen);
    void ApplySwitch(std::string_view parameter, bool SaveData::*flag);
    void GrantCoins(int32_t coins);

    // Data members in their declared order; the layout sets the public ones before the start.
public:
    engine::Handle<engine::Text> coinsText;
    engine::Handle<engine::Text> levelText;
    std::vector<engine::Handle<engine::SceneObject>> soundOffs;  // shown while sound effects are off
    std::vector<engine::Handle<engine::SceneObject>> musicOffs;  // shown while music is off
    engine::Handle<GainedMoneyCoinTextAnimationPanel> gainedMoneyPanel;
    engine::Handle<engine::Text> gainedMoneyText;
    engine::Handle<engine::SceneObject> winPanel;
    engine::Handle<engine::Text> winMessageText;
    engine::Handle<engine::SceneObject> losePanel;
    engine::Handle<engine::Text> loseMessageText;
    engine::Handle<engine::AudioMixer> audioMixer;

private:
    engine::PointerDispatcher* eventSystem_ = nullptr;
    engine::Handle<engine::Animator> lastBeforeScreen_;
    engine::Handle<engine::Animator> lastScreen_;

public:
    engine::Handle<engine::Animator> currentScreen;  // the screen shown now; the layout names the first one

private:
    int32_t levelsLoadedCounter_ = 0;
    int32_t addedCoinsValue_ = 0;
    std::vector<engine::Subscription> roundEvents_;  // on the round controller's start, win and lose
};

}  // namespace game
