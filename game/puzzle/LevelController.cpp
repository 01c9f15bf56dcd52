/*
 * Runs a puzzle round from the choice of a catalogue entry to the record of its result. PlayGame
 * picks a candidate, StartLevel deals the board and sets the clock, and OnFrame counts it down;
 * taps go through OnCharacterSelect and TakeBack, a completed answer leads to WinLevel and an
 * expired clock to LoseLevel. currentLevelIndex, currentFilledCharacters and roundInProgress_
 * carry the round between these calls, so the index must be set before the board is dealt. Hints
 * are routines that fire the buttons' own listeners, so they change the board by the same path as
 * the player.
 */
#include "game/puzzle/LevelController.h"

#include <algorithm>
#include <span>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/routine/Wait.h"
#include "engine/text/Utf8.h"
#include "engine/ui/RectTransform.h"
#include "game/GameServices.h"
#include "game/online/GA_EventsManager.h"
#include "game/puzzle/AnswerCheck.h"
#include "game/puzzle/Countdown.h"
#include "game/puzzle/KeyboardLetters.h"
#include "game/puzzle/KeyboardPlay.h"
#include "game/puzzle/LevelDataManager.h"
#include "game/puzzle/PuzzleChoice.h"
#include "game/save/Coins.h"
#include "game/save/SaveDataManager.h"
#include "game/store/AdvertisementManager.h"
#include "game/store/SpecialOfferManager.h"
#include "game/ui/ButtonPlaySoundOnClick.h"
#include "game/ui/Database.h"
#include "game/ui/GameManager.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"
#include "tools/routines/IEnumeratorTools.h"

namespace game {
namespace {

constexpr std::string_view kBounceTrigger = "Bounce";
constexpr std::string_view kShowParameter = "Show";
// A place whose letter was taken back holds this instead of the U+0000 it was dealt with. What
// marks a slot as empty on the board is its inactive button, not this value.
constexpr char16_t kTakenBack = u'.';

}  // namespace

// --- lifecycle

void LevelController::OnCreated() { PublishInstance(); }

// The handler holds a handle rather than `this`, so a game start raised after the controller is
// gone does nothing.
void LevelController::OnStart() {
    gameStart_ = GameManager::Static(engine()).OnGameStart.Add([self = handleAs<LevelController>()] {
        if (LevelController* controller = self.Get()) controller->PlayGame();
    });

    // A layout that misses a reference would fail quietly in the middle of a round; say so once, up front.
    std::string missing;
    const auto note = [&missing](bool set, std::string_view name) {
        if (set) return;
        if (!missing.empty()) missing += ", ";
        missing += name;
    };
    note(timerBar.Alive(), "timerBar");
    note(picture.Alive(), "picture");
    note(helpingHandAnimator.Alive(), "helpingHandAnimator");
    note(helpingHandPointer.Alive(), "helpingHandPointer");
    note(tutorial.Alive(), "tutorial");
    note(x3Coins.Alive(), "x3Coins");
    if (!missing.empty()) engine().log().Error("LevelController " + object().path() + ": not set by the layout: " + missing);
    // The mismatch is logged, not enforced: the board code loops over the lists' real sizes. With
    // fewer slots than the answer has letters, though, taps cannot complete the word.
    if (keyboardCharacters.size() != kKeyboardKeys || filledCharacters.size() != kKeyboardKeys)
        engine().log().Error("LevelController " + object().path() + ": the board needs " +
                             std::to_string(kKeyboardKeys) + " keys and " + std::to_string(kKeyboardKeys) +
                             " slots, the layout has " + std::to_string(keyboardCharacters.size()) + " and " +
                             std::to_string(filledCharacters.size()));
}

// A running countdown moves by itself; a held one (the tutorial, a popup, another screen in front) waits for input.
// The helping hand helps while the clock runs: while it stands still, or once the round is over, the hand keeps its
// place and its pose (it still shows, until the next round starts), so a board at rest draws no frames.
void LevelController::OnFrame() {
    // The clock goes before the typing, so a letter typed in the frame in which time runs out
    // finds the round already settled and cannot win it.
    const bool running = ManageTimer();
    SetMoving(running);
    // While the hand is hidden its animator stays enabled, so the change to hidden can still play
    // out after the clock has stopped.
    if (engine::Animator* hand = helpingHandAnimator.Get()) hand->SetEnabled(running || !isHelpingHandShowing);
    if (const GameServices* services = GameServices::Of(engine()); services && services->pointer())
        KeyboardPlay::Frame(*this, services->input(), *services->pointer());
}

void LevelController::OnDestroyed() {
    gameStart_.Reset();
    RemoveTapHandlers();
    RetractInstance();
}

// --- rounds

void LevelController::PlayGame() { LoadRandomLevel(); }

// Starts a random candidate. `excluded` is the entry being replaced: with candidates 4, 7 and 9
// and 7 excluded, the draw is between 4 and 9. Every way out without a round leaves a line in the
// log and goes through noRound.
void LevelController::LoadRandomLevel(std::optional<int32_t> excluded) {
    const auto noRound = [this] {
        // Nothing was set up, so nothing may count down: the play control has already marked the game as running.
        // A round still in progress (a replaced question) simply goes on.
        if (!roundInProgress_) GameManager::Static(engine()).IsGameRunning = false;
    };
    const LevelDataManager* catalogue = LevelDataManager::Instance(engine());
    if (!catalogue || catalogue->levels.empty()) {
        engine().log().Error(catalogue ? "No round can start: the level catalogue is empty"
                                       : "No round can start: the scene has no LevelDataManager");
        noRound();
        return;
    }
    const std::vector<LevelSaveData>* records = Records();
    if (!records) {
        noRound();
        return;
    }
    std::vector<int32_t> candidates = PuzzleCandidates(catalogue->levels, *records);
    if (candidates.empty()) {
        engine().log().Info(kCatalogueFinished);
        noRound();
        return;
    }
    // Excluded after the first empty check, so the log tells a finished catalogue from one whose
    // sole candidate is the puzzle being replaced.
    if (excluded) {
        std::erase(candidates, *excluded);
        if (candidates.empty()) {
            engine().log().Info("No other puzzle is left to replace catalogue entry " + std::to_string(*excluded));
            noRound();
            return;
        }
    }
    // The upper bound is exclusive: three candidates draw 0, 1 or 2.
    const int pick = engine().random().Range(0, static_cast<int>(candidates.size()));
    StartLevel(candidates[static_cast<size_t>(pick)]);
}

// Begins a round on the given entry without asking whether it is a candidate. An index outside the
// catalogue is refused before any state changes, so a round in play goes on untouched.
void LevelController::StartLevel(int32_t index) {
    const LevelDataManager* catalogue = LevelDataManager::Instance(engine());
    const size_t size = catalogue ? catalogue->levels.size() : 0;
    if (index < 0 || static_cast<size_t>(index) >= size) {
        engine().log().Error("StartLevel: no puzzle at catalogue index " + std::to_string(index) + " (the catalogue has " +
                             std::to_string(size) + ")");
        return;
    }
    // Set first, because LoadLevelData and the helping hand find the puzzle through this index.
    currentLevelIndex = index;
    LoadLevelData();

    const std::vector<LevelSaveData>* records = Records();
    const size_t progress = records ? records->size() : 0;
    SaveDataManager* manager = SaveDataManager::Instance(engine());
    const bool doubleTime = manager && manager->SaveData().doubleTime;  // Records() said so when it is missing
    // Progress counts records, won or not: 20 records give 60 seconds and 21 give 50, before
    // doubleTime applies its factor.
    initialTime = CountdownSeconds(progress) * (doubleTime ? kDoubleTimeFactor : 1);
    timer = initialTime;
    ToggleHelpingHand(false);
    // Raised before the two running flags are set: listeners find the new puzzle and a full clock,
    // but IsGameRunning and roundInProgress_ still as they were before the call.
    OnLevelStart.Raise();
    GameManager::Static(engine()).IsGameRunning = true;
    roundInProgress_ = true;
    if (GameServices* services = GameServices::Of(engine()))
        services->leaderboard().SubmitScore(kLevelsLeaderboard, static_cast<int64_t>(progress));
    // ManageTimer holds the clock while this panel is open, so a beginner's countdown waits until
    // it is closed.
    if (progress <= kTutorialRecords) ShowTutorial();
}

// Settles the round as won: record, coins, save, then the screens. It does not look at
// roundInProgress_ itself; that check is left to the caller, as CheckWholeWord does, and it is
// what keeps the coins from being paid twice.
void LevelController::WinLevel() {
    std::vector<LevelSaveData>* records = RecordsOfCurrentPuzzle("WinLevel");
    if (!records) return;
    // The position played, never a search of the catalogue: equal entries are separate puzzles.
    const int64_t record = FindLevelRecord(*records, currentLevelIndex);
    GA_EventsManager::OnWinLevel(engine(), currentLevelIndex);
    // A puzzle lost or replaced earlier already has a record, which is turned into a win. A second
    // record would also raise the progress count and so shorten later rounds.
    if (record >= 0)
        (*records)[static_cast<size_t>(record)].wonLevel = true;
    else
        records->push_back({currentLevelIndex, true});
    // Instance needs no null check here: the records came from this same manager. The coins change
    // before the save, so one save covers both them and the record.
    ChangeCoins(SaveDataManager::Instance(engine())->SaveData(), kWinCoins);
    SaveNow();

    if (UIManager* ui = UIManager::Instance(engine())) {
        ui->UpdateUI();
        ui->SetCoinsAddedValue(kWinCoins);
    }
    // Closed before OnLevelWin is raised; the other way round, a listener that started the next
    // round would have its running flags cleared again here.
    EndRound();
    if (engine::Button* offer = x3Coins.Get()) offer->interactable = AdvertisementManager::IsVideoReady(engine());
    OnLevelWin.Raise();
}

// Settles the round as lost. A record is added only if the puzzle has none, so an earlier win
// stays a win and losing again does not raise the progress count. As in WinLevel, the round is
// closed before the event is raised.
void LevelController::LoseLevel() {
    std::vector<LevelSaveData>* records = RecordsOfCurrentPuzzle("LoseLevel");
    if (!records) return;
    if (const Database* database = Database::Instance(engine()))
        if (engine::AudioSource* source = database->timerEndSource.Get()) source->Play();
    GA_EventsManager::OnLoseLevel(engine(), currentLevelIndex);
    if (FindLevelRecord(*records, currentLevelIndex) < 0) records->push_back({currentLevelIndex, false});
    SaveNow();

    EndRound();
    OnLevelLose.Raise();
}

// Swaps the puzzle in play for another. The current one is first recorded as not won, so a
// replaced question counts as progress, and is then excluded so that the draw cannot return it. If
// no other is left, the record stays and the round goes on.
void LevelController::LoadAnotherQuestion() {
    std::vector<LevelSaveData>* records = RecordsOfCurrentPuzzle("LoadAnotherQuestion");
    if (!records) return;
    if (FindLevelRecord(*records, currentLevelIndex) < 0) {
        records->push_back({currentLevelIndex, false});
        SaveNow();
    }
    LoadRandomLevel(currentLevelIndex);
}

// Three times the round's full length, not three times what is left: with initialTime 60 and 5
// seconds to go, the timer becomes 180.
void LevelController::TimerX3() { timer = initialTime * 3; }

// Tells beforehand whether LoadAnotherQuestion would find a replacement. It adds the record that
// call would add, but to a copy of the list, so asking changes no progress; the current puzzle
// does not count, since that call excludes it.
bool LevelController::AnotherQuestionAvailable() const {
    const LevelDataManager* catalogue = LevelDataManager::Instance(engine());
    SaveDataManager* manager = SaveDataManager::Instance(engine());
    if (!catalogue || !manager || !CurrentLevel()) return false;
    std::vector<LevelSaveData> records = manager->SaveData().levelSaveDatas;
    if (FindLevelRecord(records, currentLevelIndex) < 0) records.push_back({currentLevelIndex, false});
    const std::vector<int32_t> candidates = PuzzleCandidates(catalogue->levels, records);
    return std::any_of(candidates.begin(), candidates.end(), [this](int32_t i) { return i != currentLevelIndex; });
}

// Points into the catalogue's own vector, so fetch it again after a wait instead of keeping it.
// Null when there is no catalogue or the index lies outside it.
const Level* LevelController::CurrentLevel() const {
    const LevelDataManager* catalogue = LevelDataManager::Instance(engine());
    if (!catalogue || currentLevelIndex < 0 || static_cast<size_t>(currentLevelIndex) >= catalogue->levels.size())
        return nullptr;
    return &catalogue->levels[static_cast<size_t>(currentLevelIndex)];
}

// Moves the clock on by one frame and returns whether it ran. The frame that ends the round still
// returns true, as the clock did run in it.
bool LevelController::ManageTimer() {
    const engine::SceneObject* panel = tutorial.Get();
    if ((panel && panel->activeSelf()) || !roundInProgress_) return false;
    const GameManager::Statics& game = GameManager::Static(engine());
    if (!game.IsGameRunning || game.IsGamePaused || SpecialOfferManager::Static(engine()).IsShowing ||
        PopupManager::Static(engine()).IsShowing)
        return false;
    // Clamped so that a long frame leaves no negative time: 0.01 seconds left and a frame of 0.05
    // give 0, which the test below takes as the end.
    timer = std::max(timer - static_cast<float>(engine().clock().deltaTime), 0.0f);
    // The hand's threshold is tested against this fill, not against seconds. With initialTime 60,
    // a timer of 61 after TimerX3 fills 61/180, about 0.34, while 60 fills the whole bar.
    const float fill = CountdownFill(timer, initialTime);
    if (engine::Image* bar = timerBar.Get()) bar->SetFill(fill);
    // Once shown, the hand stays for the rest of the round, even when the triple-time power-up refills the bar.
    if (fill < kBarHalf && !isHelpingHandShowing) ToggleHelpingHand(true);
    // Comes last because LoseLevel puts the timer back to full; the bar has by then been set from
    // the expired time.
    if (timer <= 0) LoseLevel();
    return true;
}

// The flag and the animator's parameter must change together: ManageTimer reads the flag to show
// the hand once a round, and OnFrame reads it to decide whether the animator may rest.
void LevelController::ToggleHelpingHand(bool state) {
    isHelpingHandShowing = state;
    if (engine::Animator* hand = helpingHandAnimator.Get()) hand->SetBool(kShowParameter, state);
}

// The target is worked out when the board changes, not every frame, so code that changes keys or
// slots has to call this afterwards.
void LevelController::PointHelpingHand() {
    if (PointAtTarget* pointer = helpingHandPointer.Get()) pointer->target = HelpingHandTarget();
}

// Gives what to touch next: the key for the first empty slot, else the first slot with a wrong
// letter, else nothing. For the answer ABC with A and X placed and the third slot empty, that is
// the key C; if no usable key shows C, it is the slot holding X.
engine::Handle<engine::SceneObject> LevelController::HelpingHandTarget() const {
    const Level* level = CurrentLevel();
    const std::optional<std::u16string> answer = level ? level->AnswerLetters() : std::nullopt;
    if (!answer) return {};
    const size_t shown = std::min({answer->size(), currentFilledCharacters.size(), filledCharacters.size()});
    std::optional<size_t> empty, wrong;
    for (size_t i = 0; i < shown; ++i) {
        const engine::SceneObject* slot = filledCharacters[i].Get();
        // The button of an empty slot is inactive, so the search has to include inactive children.
        const engine::Button* button = slot ? slot->GetComponentInChildren<engine::Button>(true) : nullptr;
        if (!button) continue;
        if (!button->object().activeSelf()) {
            if (!empty) empty = i;
        } else if (!wrong && currentFilledCharacters[i] != (*answer)[i]) {
            wrong = i;
        }
    }
    // The needed letter may be sitting in a wrong slot, which leaves its key unusable. The search
    // then fails and the hand turns to a wrong slot, since emptying those is what frees keys.
    if (empty)
        if (const std::optional<size_t> key = UsableKeyShowing((*answer)[*empty])) return keyboardCharacters[*key];
    if (wrong) return filledCharacters[*wrong];
    return {};
}

void LevelController::ShowTutorial() {
    if (engine::SceneObject* panel = tutorial.Get()) panel->SetActive(true);
}

// Only the clock goes back to full. The board, the index and the helping hand keep their state
// until the next StartLevel.
void LevelController::ResetValues() { timer = initialTime; }

// The live list inside the save data, not a copy, so a change has to be followed by SaveNow.
// Adding a record may move the others, so do not hold a reference to one across a push_back.
std::vector<LevelSaveData>* LevelController::Records() const {
    SaveDataManager* manager = SaveDataManager::Instance(engine());
    if (!manager) {
        engine().log().Error("LevelController: no SaveDataManager, so there is no progress to play from");
        return nullptr;
    }
    return &manager->SaveData().levelSaveDatas;
}

// The callers write a record under currentLevelIndex, so this makes sure first that the index
// names a puzzle. `operation` tells the log which call was refused.
std::vector<LevelSaveData>* LevelController::RecordsOfCurrentPuzzle(std::string_view operation) const {
    std::vector<LevelSaveData>* records = Records();
    if (records && !CurrentLevel()) {
        engine().log().Error(std::string(operation) + ": no puzzle at catalogue index " +
                             std::to_string(currentLevelIndex));
        return nullptr;
    }
    return records;
}

// IsGameRunning is shared and may be set again from outside, as the play control does;
// roundInProgress_ belongs to this controller and keeps the clock still and the old board
// unwinnable until StartLevel.
void LevelController::EndRound() {
    ResetValues();
    GameManager::Static(engine()).IsGameRunning = false;
    roundInProgress_ = false;
}

void LevelController::SaveNow() const {
    // The store reports a failed write itself and keeps the change for the next save.
    if (SaveDataManager* manager = SaveDataManager::Instance(engine())) manager->SaveNow();
}

// --- the board

void LevelController::LoadLevelData() {
    // What can refuse the entry comes before the first change, so a bad index or an unreadable
    // answer leaves the board as it was.
    const Level* level = CurrentLevel();
    if (!level) {
        engine().log().Error("LoadLevelData: no puzzle at catalogue index " + std::to_string(currentLevelIndex));
        return;
    }
    std::string error;
    const std::optional<std::u16string> answer = level->AnswerLetters(&error);
    if (!answer) {
        engine().log().Error("LoadLevelData: the answer of catalogue entry " + std::to_string(currentLevelIndex) +
                             " is not valid UTF-8: " + error);
        return;
    }
    const size_t length = answer->size();
    // Sized by the answer, not by the slots: AnswerComplete compares lengths first, so any other
    // size could never win.
    currentFilledCharacters.assign(length, u'\0');

    if (engine::Image* image = picture.Get()) {
        const GameServices* services = GameServices::Of(engine());
        image->sprite = services ? level->sprite(services->resources()) : std::string();
    }

    // With an answer of 3 letters and 10 slots, slots 0 to 2 are shown with their buttons hidden,
    // and slots 3 to 9 are hidden themselves. OnCharacterSelect takes the first hidden slot as the
    // end of the answer.
    for (size_t i = 0; i < filledCharacters.size(); ++i) {
        engine::Button* button = ButtonOf(filledCharacters[i], "filledCharacters", i);
        if (!button) continue;
        filledCharacters[i]->SetActive(i < length);  // slots beyond the answer are hidden
        button->object().SetActive(false);            // every shown slot starts empty
    }

    const std::vector<char16_t> letters = ShuffledKeyboardLetters(*answer, ALL_ARABIC_CHARACTERS, engine().random());
    // Either list can be the shorter one: an empty alphabet adds no fillers, and a layout may have
    // fewer keys than there are letters.
    const size_t keys = std::min(keyboardCharacters.size(), letters.size());
    for (size_t j = 0; j < keys; ++j) {
        engine::Button* button = ButtonOf(keyboardCharacters[j], "keyboardCharacters", j);
        if (!button) continue;
        const char16_t letter = letters[j];
        // The dealt letter travels with the handler, so a tap does not depend on the label.
        // Setting it also replaces the handler of the previous round, which would still place the
        // old letter.
        SetTapHandler(*button, [self = handleAs<LevelController>(), key = button->handleAs<engine::Button>(), letter] {
            LevelController* controller = self.Get();
            engine::Button* pressed = key.Get();
            if (controller && pressed) controller->OnCharacterSelect(*pressed, letter);
        });
        // Keys used in the previous round were switched off when tapped.
        button->interactable = true;
        ShowLetter(*button, letter);
    }
    // Must follow the dealing, because the search for a target reads the labels and interactable
    // states set above.
    PointHelpingHand();
}

// Leaves the board alone, but draws from the engine's shared generator, so a call shifts what a
// seeded session deals next.
std::vector<char16_t> LevelController::GetShuffledKeyboardCharacters(const std::string& correctName) {
    std::string error;
    const std::optional<std::u16string> answer = engine::Utf8ToUtf16(correctName, &error);
    if (!answer) {
        engine().log().Error("GetShuffledKeyboardCharacters: the answer is not valid UTF-8: " + error);
        return {};
    }
    return ShuffledKeyboardLetters(*answer, ALL_ARABIC_CHARACTERS, engine().random());
}

// Puts the letter into the first empty slot. A gap left by TakeBack is therefore filled before
// later places: with A, an empty slot and C on the board, the next letter goes to slot 1.
void LevelController::OnCharacterSelect(engine::Button& keyButton, char16_t character) {
    const size_t slots = filledCharacters.size();
    for (size_t i = 0; i < slots; ++i) {
        engine::SceneObject* slot = filledCharacters[i].Get();
        if (slot && !slot->activeSelf()) break;  // the answer ends here
        // A slot that is unset or lacks a Button is logged and ends the search, so no letter is
        // placed beyond it.
        engine::Button* slotButton = ButtonOf(filledCharacters[i], "filledCharacters", i);
        if (!slotButton) break;
        if (slotButton->object().activeSelf()) continue;  // filled

        if (i < currentFilledCharacters.size()) currentFilledCharacters[i] = character;
        // One key serves one slot until TakeBack frees it; a letter that occurs twice in the
        // answer needs two keys.
        keyButton.interactable = false;
        Bounce(*slotButton);
        slotButton->object().SetActive(true);
        ShowLetter(*slotButton, character);
        // The slot remembers which key filled it, so TakeBack frees that very key even when
        // another shows the same letter.
        SetTapHandler(*slotButton, [self = handleAs<LevelController>(), i, key = keyButton.handleAs<engine::Button>()] {
            if (LevelController* controller = self.Get()) controller->TakeBack(i, key);
        });
        PointHelpingHand();
        // Last, because a win raises events whose listeners may deal a new board; nothing here may
        // touch keys or slots after it.
        CheckWholeWord();
        return;
    }
    keyButton.interactable = true;  // every shown slot is filled: the key stays usable
}

// Undoes one tap. Later letters do not move up, so the gap stays where it is. The slot and the key
// are handled separately: a key that no longer exists does not stop the slot from being emptied.
void LevelController::TakeBack(size_t slot, const engine::Handle<engine::Button>& key) {
    if (slot < filledCharacters.size())
        if (engine::Button* slotButton = ButtonOf(filledCharacters[slot], "filledCharacters", slot))
            slotButton->object().SetActive(false);
    if (engine::Button* keyButton = key.Get()) {
        Bounce(*keyButton);
        keyButton->interactable = true;
    }
    if (slot < currentFilledCharacters.size()) currentFilledCharacters[slot] = kTakenBack;
    PointHelpingHand();
}

// Compares the recorded letters, not the labels on screen. A full but wrong word changes nothing,
// and the player goes on by taking letters back.
void LevelController::CheckWholeWord() {
    const Level* level = CurrentLevel();
    if (!level) return;
    const std::optional<std::u16string> answer = level->AnswerLetters();
    if (!answer || !AnswerComplete(currentFilledCharacters, *answer)) return;
    // Only a round in play can be won: the board of a settled round stays on screen, and spelling it again must not
    // pay its coins twice.
    if (roundInProgress_) WinLevel();
}

// Empties the slots from last to first by firing the handler each got in OnCharacterSelect, with a
// wait after each. Empty slots are skipped without a wait, so a clear board finishes at once.
engine::Routine LevelController::ResetAllFilledCharactersAnimated() {
    // The controller may be destroyed during a wait, so this handle is tested before any member is
    // read again.
    const engine::Handle<LevelController> self = handleAs<LevelController>();
    // The test comes before the decrement, so the unsigned index is never used below 0: three
    // slots are visited as 2, 1, 0.
    for (size_t i = filledCharacters.size(); i-- > 0;) {
        if (!self || i >= filledCharacters.size()) co_return;  // gone, or a new layout is shorter
        const engine::SceneObject* slot = filledCharacters[i].Get();
        if (!slot || !slot->activeSelf()) continue;
        engine::Button* button = slot->GetComponentInChildren<engine::Button>(true);
        if (!button || !button->object().activeSelf()) continue;
        // The tap event itself, as the player's tap runs it, whatever the button's interactable state.
        button->RunListeners();
        if (auto* sound = button->object().GetComponent<ButtonPlaySoundOnClick>()) sound->PlaySound();
        co_await engine::ScaledSecondsWait{kSlotEmptyingSeconds};
    }
}

// --- hints

void LevelController::HintWithPlace() { StartRoutine(PlaceHintsExceptLastCharacter()); }

// Shows the first letter's key without tapping it, but still empties the slots first.
void LevelController::SimpleHint() { StartRoutine(SimpleHintAnimation()); }

// Empties the board, then taps in the answer except for its last letter: of 5 letters, 4 are
// placed and the player adds the fifth, which wins the round.
engine::Routine LevelController::PlaceHintsExceptLastCharacter() {
    co_await ResetAllFilledCharactersAnimated();
    // Read after the slots are emptied, so the word is that of the puzzle in play when placing
    // begins.
    const Level* level = CurrentLevel();
    const std::optional<std::u16string> answer = level ? level->AnswerLetters() : std::nullopt;
    if (!answer) co_return;  // LoadLevelData has said why
    // Written as i + 1 because size() - 1 would wrap to a huge number for an empty answer.
    for (size_t i = 0; i + 1 < answer->size(); ++i) {
        // Searched afresh for each letter, as the player can tap during the waits. A repeated
        // letter finds its second key because the first is no longer interactable.
        const std::optional<size_t> found = UsableKeyShowing((*answer)[i]);
        if (!found) co_return;  // the player has used it meanwhile
        // The search has just reached this Button the same way, so it exists. The reference is not
        // used after the wait below, and the delayed call takes a handle instead.
        engine::Button& key = *keyboardCharacters[*found]->GetComponentInChildren<engine::Button>(true);
        key.RunListeners();  // the key's tap: the letter goes to the first empty slot
        if (auto* sound = key.object().GetComponent<ButtonPlaySoundOnClick>()) sound->PlaySound();
        // The tap's bounce moves the label; it is put back in its letter's place once the frame is drawn.
        CorvelTools::IEnumeratorTools::DelayedCall(
            engine(),
            [self = handleAs<LevelController>(), placed = key.handleAs<engine::Button>()] {
                // The letter is read back from the label at that moment, not captured, so a key
                // dealt a new letter meanwhile keeps it. A text that is not exactly one code unit
                // is left alone.
                LevelController* controller = self.Get();
                engine::Button* button = placed.Get();
                const engine::Text* label = button && controller ? controller->LabelOf(*button) : nullptr;
                const auto shown = label ? engine::Utf8ToUtf16(label->text, nullptr) : std::nullopt;
                if (shown && shown->size() == 1) controller->ShowLetter(*button, shown->front());
            },
            engine::EndOfFrameWait{});
        co_await engine::ScaledSecondsWait{kHintPlaceSeconds};
    }
}

engine::Routine LevelController::SimpleHintAnimation() {
    const Level* level = CurrentLevel();
    const std::optional<std::u16string> answer = level ? level->AnswerLetters() : std::nullopt;
    if (!answer || answer->empty()) co_return;
    // Taken before the wait, so the hint is for the puzzle in play when it was asked for.
    const char16_t first = answer->front();
    // Has to finish before the search: a key whose letter lies in a slot is not interactable and
    // would not be found.
    co_await ResetAllFilledCharactersAnimated();
    const std::optional<size_t> key = UsableKeyShowing(first);
    engine::Animator* found =
        key ? keyboardCharacters[*key]->GetComponentInChildren<engine::Animator>(true) : nullptr;
    if (!found) co_return;  // no usable key shows it: nothing bounces
    const engine::Handle<engine::Animator> animator = found->handleAs<engine::Animator>();
    for (int bounce = 0; bounce < kHintBounces; ++bounce) {
        // The wait comes first, so the first bounce is also delayed after the board has been
        // emptied.
        co_await engine::ScaledSecondsWait{kHintBounceSeconds};
        if (engine::Animator* shown = animator.Get()) shown->SetTrigger(kBounceTrigger);
    }
}

// Gives the first key in keyboard order that can be tapped and shows the letter. It compares label
// texts, so ShowLetter must keep encoding a letter exactly as is done here.
std::optional<size_t> LevelController::UsableKeyShowing(char16_t letter) const {
    const std::string shown = engine::utf8::Encode(letter);
    for (size_t i = 0; i < keyboardCharacters.size(); ++i) {
        const engine::SceneObject* key = keyboardCharacters[i].Get();
        const engine::Button* button = key ? key->GetComponentInChildren<engine::Button>(true) : nullptr;
        const engine::Text* label = button ? button->object().GetComponentInChildren<engine::Text>(true) : nullptr;
        if (label && button->interactable && label->text == shown) return i;
    }
    return std::nullopt;
}

// --- parts of keys and slots

engine::Button* LevelController::ButtonOf(const engine::Handle<engine::SceneObject>& holder, std::string_view list,
                                          size_t i) const {
    const engine::SceneObject* object = holder.Get();
    engine::Button* button = object ? object->GetComponentInChildren<engine::Button>(true) : nullptr;
    if (button) return button;
    // The message names the layout field and position, for instance
    // "LevelController.filledCharacters[3] is not set".
    const std::string name = "LevelController." + std::string(list) + "[" + std::to_string(i) + "]";
    engine().log().Error(object ? name + " (" + object->path() + ") has no Button" : name + " is not set");
    return nullptr;
}

engine::Text* LevelController::LabelOf(const engine::Button& button) const {
    engine::Text* label = button.object().GetComponentInChildren<engine::Text>(true);
    if (!label) engine().log().Error("LevelController: " + button.object().path() + " has no Text for its letter");
    return label;
}

// Text and position change together, since each letter has its own lift. With the default tables
// U+0627 sits at 8 + 0 = 8 and U+062C at 8 + 13 = 21.
void LevelController::ShowLetter(engine::Button& button, char16_t letter) const {
    engine::Text* label = LabelOf(button);
    if (!label) return;
    label->text = engine::utf8::Encode(letter);
    if (auto* place = label->object().GetComponent<engine::RectTransform>())
        place->anchoredPosition = {0, LabelOffset(letter, ALL_ARABIC_CHARACTERS, heightOffsets)};
}

// The Animator belongs to the button's parent, so OnCharacterSelect can trigger it while the
// slot's own button is still inactive.
void LevelController::Bounce(const engine::Button& button) const {
    const engine::SceneObject* parent = button.object().parent();
    engine::Animator* animator = parent ? parent->GetComponent<engine::Animator>() : nullptr;
    if (!animator) {
        engine().log().Error("LevelController: no Animator on the parent of " + button.object().path() + " to bounce");
        return;
    }
    animator->SetTrigger(kBounceTrigger);
}

// Keeps at most one handler of this controller on a button; subscriptions made elsewhere are not
// touched. Entries of destroyed buttons are dropped first, so the list does not grow with layouts
// that are gone.
void LevelController::SetTapHandler(engine::Button& button, std::function<void()> handler) {
    std::erase_if(tapHandlers_, [](const TapHandler& h) { return !h.button.Alive(); });
    auto it = std::find_if(tapHandlers_.begin(), tapHandlers_.end(),
                           [&](const TapHandler& h) { return h.button.Get() == &button; });
    if (it == tapHandlers_.end()) {
        tapHandlers_.push_back({button.handleAs<engine::Button>(), {}});
        it = std::prev(tapHandlers_.end());
    }
    it->subscription.Reset();  // off before the new one goes on, so the button never holds both
    it->subscription = button.clicked.Add(std::move(handler));
}

void LevelController::RemoveTapHandlers() { tapHandlers_.clear(); }

// Exposes state and operations by name. The operations call the same methods as play does, with no
// checks added, so each method's own preconditions still apply.
void LevelController::Register(engine::Registry& registry) {
    using C = LevelController;
    registry.Add<LevelController>()
        // Events are not values: the driver sees how many handlers each holds (the do-nothing one included).
        .Property("OnLevelStart", [](const C& c) { return c.OnLevelStart.HandlerCount(); })
        .Property("OnLevelWin", [](const C& c) { return c.OnLevelWin.HandlerCount(); })
        .Property("OnLevelLose", [](const C& c) { return c.OnLevelLose.HandlerCount(); })
        .Field("timer", &C::timer)
        .Field("currentLevelIndex", &C::currentLevelIndex)
        .Field("initialTime", &C::initialTime)
        .Field("keyboardCharacters", &C::keyboardCharacters)
        .Field("filledCharacters", &C::filledCharacters)
        .Field("timerBar", &C::timerBar)
        .Field("picture", &C::picture)
        .Field("helpingHandAnimator", &C::helpingHandAnimator)
        .Field("helpingHandPointer", &C::helpingHandPointer)
        .Field("tutorial", &C::tutorial)
        .Field("x3Coins", &C::x3Coins)
        .Field("ALL_ARABIC_CHARACTERS", &C::ALL_ARABIC_CHARACTERS)
        .Field("heightOffsets", &C::heightOffsets)
        .Field("currentFilledCharacters", &C::currentFilledCharacters)
        .Field("isHelpingHandShowing", &C::isHelpingHandShowing)
        .Property("CurrentLevel",
                  [](const C& c) {
                      // The property hands back a copy of the record, which leaves no null to
                      // return, so an index outside the catalogue throws.
                      const Level* level = c.CurrentLevel();
                      if (!level)
                          throw std::out_of_range("no puzzle at catalogue index " + std::to_string(c.currentLevelIndex));
                      return *level;
                  })
        .Property("roundInProgress", &C::roundInProgress)
        .Operation("PlayGame", &C::PlayGame)
        .Operation("StartLevel", &C::StartLevel)
        .Operation("WinLevel", &C::WinLevel)
        .Operation("LoseLevel", &C::LoseLevel)
        .Operation("LoadAnotherQuestion", &C::LoadAnotherQuestion)
        .Operation("TimerX3", &C::TimerX3)
        .Operation("LoadLevelData", &C::LoadLevelData)
        .Operation("GetShuffledKeyboardCharacters", &C::GetShuffledKeyboardCharacters)
        .Operation("OnCharacterSelect", &C::OnCharacterSelect)
        .Operation("CheckWholeWord", &C::CheckWholeWord)
        // Started on the controller, which hosts it: a call by name cannot hand a routine back.
        .Operation("ResetAllFilledCharactersAnimated",
                   [](C& c) { c.StartRoutine(c.ResetAllFilledCharactersAnimated()); })
        .Operation("AnotherQuestionAvailable", &C::AnotherQuestionAvailable)
        .Operation("HintWithPlace", &C::HintWithPlace)
        .Operation("SimpleHint", &C::SimpleHint)
        // Started on the controller, which hosts them, as HintWithPlace and SimpleHint do.
        .Operation("PlaceHintsExceptLastCharacter", [](C& c) { c.StartRoutine(c.PlaceHintsExceptLastCharacter()); })
        .Operation("SimpleHintAnimation", [](C& c) { c.StartRoutine(c.SimpleHintAnimation()); })
        .Operation("LoadRandomLevel", [](C& c) { c.LoadRandomLevel(); })
        .Operation("ManageTimer", &C::ManageTimer)
        .Operation("ToggleHelpingHand", &C::ToggleHelpingHand)
        .Operation("ShowTutorial", &C::ShowTutorial)
        .Operation("ResetValues", &C::ResetValues)
        .StaticProperty("Instance", [](engine::Engine& e) { return C::InstanceHandle(e); });
}

}  // namespace game
