#pragma once
// The switchboard of the game scene: the play flags the rest of the game reads (a round may run, another screen is in
// front, the display is wide), the events raised when play starts and stops, and the frame rate fixed at start.
//
// It also answers the back key (Escape, from the window or the driver), every frame: a press clicks the newest listed
// back-key target (OnEnableSetBackButtonAction) that was not clicked with the pointer since it was listed, and quits
// the application when nothing is listed. Targets leave the list only when a back press reaches them. A press while
// a screen slides in (UI input off) is dropped.
//
// The flags and events are the engine's (GameManager::Static(engine)) and outlive scene loads. Nothing starts a round
// by itself: the layout binds the play control to PlayButton, PlayGame raises OnGameStart, and the round controller,
// subscribed to it, starts the round.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SingleInstance.h"
#include "engine/event/Event.h"
#include "game/GameServices.h"

namespace engine {
class Registry;
}

namespace game {

class OnEnableSetBackButtonAction;

class GameManager : public engine::Component, public engine::SingleInstance<GameManager> {
public:
    static constexpr std::string_view kTypeName = "GameManager";
    static constexpr int kTargetFrameRate = 60;
    // Height over width below this is a wide display (tablets in portrait, any landscape display).
    static constexpr float kWideRatio = 1.5f;

    // The play flags and events, one set per engine, whether or not a manager is in the scene.
    struct Statics {
        engine::Event<> OnGameStart;
        engine::Event<> OnGameEnd;  // nothing in the game subscribes; kept for layouts and tools

        bool IsGameRunning = false;  // a round is in play
        bool IsGamePaused = false;   // the game screen is not the current screen
        bool IsWideScreen = false;   // decided when the manager starts, and again at every resize of the display

        // The back-key targets, oldest first.
        std::vector<engine::Handle<OnEnableSetBackButtonAction>> backButtonActions;
    };
    static Statics& Static(engine::Engine& engine) { return engine.Shared<Statics>(); }

    // Instance(engine): the one created last, null when it is gone.

    static void PlayGame(engine::Engine& engine);  // IsGameRunning = true, then OnGameStart
    static void StopGame(engine::Engine& engine);  // IsGameRunning = false, then OnGameEnd

    // For the layout's controls.
    void PlayButton() { PlayGame(engine()); }
    void StopGameButton() { StopGame(engine()); }
    // Sets the flag to the argument (it does not flip it).
    void TogglePauseGame(bool isPaused) { Static(engine()).IsGamePaused = isPaused; }

    // Lists a back-key target, last, unless it is listed already (then it keeps its place).
    static void AddButtonAction(engine::Engine& engine, OnEnableSetBackButtonAction& onEnableSetBackButtonAction);

    // H / W < 1.5 in single precision; exactly 1.5 (640x960) is not wide. A side of 0 or less is no display: false.
    static bool IsWide(ScreenSize screen);

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;  // the back key
    void OnDestroyed() override;

private:
    void PressBack();

    engine::Subscription screenResized_;  // keeps IsWideScreen with the display
};

}  // namespace game
