#pragma once
// Runs the rounds of the game: picks the next puzzle from the player's progress, builds its board (the picture, the
// answer slots and the ten letter keys), counts the time down every frame, checks the answer as letters are placed,
// settles wins and losses into the saved record, and tells the rest of the game through three events. Also owns the
// helping hand (shown once half the time is gone) and the tutorial panel of the first rounds.
//
// The helping hand points at what gets the answer on: the usable key showing the answer's letter for the first empty
// slot; when no usable key shows it (the player has placed that letter elsewhere) or no slot is empty, the first slot
// that holds a wrong letter, to take it back. It follows every letter placed or taken back, by the player or a hint;
// a spelled answer leaves it nothing to point at.
//
// One in the game scene, published as Instance when it is created. The layout sets the keys, slots and widgets.
//
// A letter key is an object with, inside it, a Button (the key's tap; usable exactly while interactable) as a direct
// child of the key object, a Text label inside the button, an Animator with the trigger "Bounce" on the key object
// and a ButtonPlaySoundOnClick on the button. An answer slot is built the same way; its button is active exactly
// while the slot holds a letter, and tapping it sends the letter back to the key that placed it.
//
// The round can also be played from a keyboard (KeyboardPlay), read every frame.
//
// Every settled round (won, lost or replaced) is made durable in the preference store before anything about it is
// shown, so a killed process loses nothing the player has seen.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/event/Event.h"
#include "engine/event/Subscription.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/puzzle/Alphabet.h"
#include "game/puzzle/Level.h"
#include "game/puzzle/LevelSaveData.h"
#include "game/ui/PointAtTarget.h"

namespace engine {
class Registry;
}

namespace game {

class LevelController : public engine::Component, public engine::SingleInstance<LevelController> {
public:
    static constexpr std::string_view kTypeName = "LevelController";
    static constexpr float kBarHalf = 0.5f;               // below this fill the helping hand shows
    static constexpr size_t kTutorialRecords = 5;         // the tutorial opens up to this progress
    static constexpr int32_t kWinCoins = 5;
    static constexpr double kSlotEmptyingSeconds = 0.25;  // the pause after each slot the emptying routine clears
    static constexpr double kHintPlaceSeconds = 0.15;     // between the letters the placing hint puts down
    static constexpr double kHintBounceSeconds = 0.2;     // before each of the pointing hint's bounces
    static constexpr int kHintBounces = 3;
    static constexpr float kDoubleTimeFactor = 2;         // the double-time unlock's longer countdowns
    static constexpr std::string_view kCatalogueFinished = "All levels are completed";

    // Instance(engine): the one created last; null once it is gone.

    engine::Event<> OnLevelStart;  // a round has been set up
    engine::Event<> OnLevelWin;
    engine::Event<> OnLevelLose;

    float timer = 0;               // seconds left in the round
    int32_t currentLevelIndex = 0; // catalogue index of the puzzle being played
    float initialTime = 0;         // the round's countdown size

    std::vector<engine::Handle<engine::SceneObject>> keyboardCharacters;  // the letter keys, in keyboard order
    std::vector<engine::Handle<engine::SceneObject>> filledCharacters;    // the answer slots, in answer order
    engine::Handle<engine::Image> timerBar;
    engine::Handle<engine::Image> picture;
    engine::Handle<engine::Animator> helpingHandAnimator;  // boolean "Show"
    engine::Handle<PointAtTarget> helpingHandPointer;      // where the hand points (see the header comment)
    engine::Handle<engine::SceneObject> tutorial;
    engine::Handle<engine::Button> x3Coins;  // the win panel's offer to triple the coins for a rewarded video

    std::vector<char16_t> ALL_ARABIC_CHARACTERS = DefaultAlphabet();
    std::vector<int32_t> heightOffsets = DefaultHeightOffsets();
    // The answer as built: U+0000 where nothing was placed yet, "." where a letter was taken back.
    std::vector<char16_t> currentFilledCharacters;
    bool isHelpingHandShowing = false;

    // --- rounds
    // Chooses and starts the next round. Logs one line and starts nothing when the catalogue is empty or finished.
    void PlayGame();
    void StartLevel(int32_t index);
    void WinLevel();
    void LoseLevel();
    // Records the current entry as played (when it has no record) and starts a round of another entry.
    void LoadAnotherQuestion();
    void TimerX3();
    // Whether replacing the question would start a round of another entry: the selection, with the current entry
    // recorded as played, still has a candidate besides it.
    bool AnotherQuestionAvailable() const;
    // The Level at currentLevelIndex; null (with no line) when there is no catalogue or the index is outside it.
    const Level* CurrentLevel() const;

    // --- the board
    void LoadLevelData();
    std::vector<char16_t> GetShuffledKeyboardCharacters(const std::string& correctName);
    // Moves `character` into the first empty slot; `keyButton` is the tapped key's button.
    void OnCharacterSelect(engine::Button& keyButton, char16_t character);
    void CheckWholeWord();
    // Empties the filled slots one by one, last first, with a click sound and 0.25 s after each.
    engine::Routine ResetAllFilledCharactersAnimated();

    // --- hints: routines hosted here, driving keys and slots as the player's taps would
    // Starts PlaceHintsExceptLastCharacter.
    void HintWithPlace();
    // Starts SimpleHintAnimation.
    void SimpleHint();
    // Empties the slots, then taps the keys of every letter of the answer but the last, 0.15 s apart. Ends early at a
    // letter whose key the player has used meanwhile.
    engine::Routine PlaceHintsExceptLastCharacter();
    // Empties the slots, then bounces the key of the answer's first letter three times, 0.2 s apart.
    engine::Routine SimpleHintAnimation();

    // Whether a round has been set up and not yet won or lost.
    bool roundInProgress() const { return roundInProgress_; }

    static void Register(engine::Registry& registry);

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // A run-time tap handler this controller added to a button; it comes off with the subscription.
    struct TapHandler {
        engine::Handle<engine::Button> button;
        engine::Subscription subscription;
    };

    void LoadRandomLevel() { LoadRandomLevel(std::nullopt); }
    // The selection with one entry left out of the draw: a replaced question is never drawn again in its place.
    void LoadRandomLevel(std::optional<int32_t> excluded);
    // One frame of the countdown; false when it is held (and did not run).
    bool ManageTimer();
    void ToggleHelpingHand(bool state);
    // Points the helping hand at its target for the board as it stands now.
    void PointHelpingHand();
    engine::Handle<engine::SceneObject> HelpingHandTarget() const;
    void ShowTutorial();
    void ResetValues();

    // The take-back handler of slot `slot`, filled from `key`.
    void TakeBack(size_t slot, const engine::Handle<engine::Button>& key);
    // Replaces the tap handler this controller added to `button` (if any) with `handler`.
    void SetTapHandler(engine::Button& button, std::function<void()> handler);
    void RemoveTapHandlers();
    // The button of a key or slot, or null with one error line.
    engine::Button* ButtonOf(const engine::Handle<engine::SceneObject>& holder, std::string_view list, size_t i) const;
    engine::Text* LabelOf(const engine::Button& button) const;
    void ShowLetter(engine::Button& button, char16_t letter) const;
    // The position of the first key, in keyboard order, that shows `letter` and is usable; none when no key is.
    std::optional<size_t> UsableKeyShowing(char16_t letter) const;
    void Bounce(const engine::Button& button) const;
    // The progress list of the saved record; null with one error line when there is no save manager.
    std::vector<LevelSaveData>* Records() const;
    // The progress list for settling the current puzzle; null with one error line when either is missing.
    std::vector<LevelSaveData>* RecordsOfCurrentPuzzle(std::string_view operation) const;
    // After a win or a loss: the countdown back to its size, and no round in play.
    void EndRound();
    // Makes the saved record durable now (see the header comment).
    void SaveNow() const;

    std::vector<TapHandler> tapHandlers_;
    engine::Subscription gameStart_;
    bool roundInProgress_ = false;
};

}  // namespace game
