#pragma once
// The switchboard of the game scene: the play flags the rest of the game reads (a round may run, another screen is in
// front, the display is wide), the events raised when play starts and stops, and the frame rate fixed at start.
//
// The flags and events are static and outlive scene loads. Nothing starts a round by itself: the layout binds the play
// control to PlayButton, PlayGame raises OnGameStart, and the round controller, subscribed to it, starts the round.
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/event/Event.h"
#include "game/GameServices.h"

namespace game {

class OnEnableSetBackButtonAction;

class GameManager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "GameManager";
    static constexpr int kTargetFrameRate = 60;
    // Height over width below this is a wide display (tablets in portrait, any landscape display).
    static constexpr float kWideRatio = 1.5f;

    static inline engine::Event<> OnGameStart;
    static inline engine::Event<> OnGameEnd;  // nothing in the game subscribes; kept for layouts and tools

    static inline bool IsGameRunning = false;  // a round is in play
    static inline bool IsGamePaused = false;   // the game screen is not the current screen
    static inline bool IsWideScreen = false;   // decided when the manager starts, and again at every resize

    // The live manager: the one created last, null when it is gone.
    static GameManager* Instance() { return instance_.Get(); }
    static engine::Handle<GameManager> InstanceHandle() { return instance_; }

    static void PlayGame();  // IsGameRunning = true, then OnGameStart
    static void StopGame();  // IsGameRunning = false, then OnGameEnd

    // For the layout's controls.
    void PlayButton() { PlayGame(); }
    void StopGameButton() { StopGame(); }
    // Sets the flag to the argument (it does not flip it).
    void TogglePauseGame(bool isPaused) { IsGamePaused = isPaused; }

    // H / W < 1.5 in single precision; exactly 1.5 (640x960) is not wide. A side of 0 or less is no display: false.
    static bool IsWide(ScreenSize screen);

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    static inline engine::Handle<GameManager> instance_;
    engine::Handle<GameServices> services_;
    engine::Subscription screenResized_ = 0;
    // The back-key targets, oldest first; filled by the back-key handling.
    static inline std::vector<engine::Handle<OnEnableSetBackButtonAction>> backButtonActions;
};

}  // namespace game
