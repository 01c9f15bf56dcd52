/*
 * Supplies the world in which a round can be played without a layout file, and the helpers that
 * play it. SetUp makes the store, the engine and the services but no scene; a test must call
 * Build, which sets the component pointers that the board and record helpers read. From there a
 * test taps keys and slots through their buttons, moves time with Frame or Run, and looks at the
 * board, the record, the log and the scripted services. TearDown ends the engine while the store
 * and pictures it was given still exist.
 */
#pragma once
// A game scene small enough to read, built in C++ the way the scene loader builds one (every field set inside one
// batch, then the creation notifications): the catalogue, the saved record, the shared audio sources, the HUD manager,
// and the round controller with its board of 10 keys and 10 slots. Each key and slot is
//   Key3 (Animator "Bounce") / Button (Button, ButtonPlaySoundOnClick) / Label (Text, RectTransform)
// as the layout authors them. The store lives in a fresh folder, so a test can reopen it as a later run would.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/json/RecordJson.h"
#include "engine/store/PreferenceStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameServices.h"
#include "tests/support/MemoryResources.h"
#include "game/puzzle/LevelController.h"
#include "game/puzzle/LevelDataManager.h"
#include "game/save/SaveDataManager.h"
#include "game/store/SpecialOfferManager.h"
#include "game/ui/ButtonPlaySoundOnClick.h"
#include "game/ui/Database.h"
#include "game/ui/GameManager.h"
#include "game/ui/PointAtTarget.h"
#include "game/ui/PopupManager.h"
#include "game/ui/UIManager.h"
#include "tests/support/ScriptedServices.h"
#include "tests/support/TempFolder.h"

namespace game::testing {

// The step Run uses, so one second of game time is 60 frames and a check on the timer can be off
// by about 0.017 s.
inline constexpr double kFrame = 1.0 / 60;

// Text that is not JSON throws from the parse. Text that parses but describes no valid controller
// fails the test with the reason and gives null.
inline std::shared_ptr<const engine::AnimatorController> MakeController(const char* json, const char* name) {
    std::string error;
    auto controller = engine::AnimatorController::FromJson(nlohmann::json::parse(json), name, name, nullptr, &error);
    EXPECT_NE(controller, nullptr) << error;
    return controller;
}

// The trigger leads to Bounce from any state, Bounce itself included, so a second tap during the
// 0.3 s can start it again. The way back to Idle needs no parameter.
inline std::shared_ptr<const engine::AnimatorController> BounceController() {
    // Parsed at the first call, then shared as a pointer to const by the 20 cells of a board.
    static const auto controller = MakeController(R"({
        "parameters": [{"name": "Bounce", "type": "trigger"}], "defaultState": "Idle",
        "states": [{"name": "Idle"}, {"name": "Bounce", "duration": 0.3}],
        "transitions": [{"from": "any", "to": "Bounce", "canTransitionToSelf": true, "conditions": [{"parameter": "Bounce"}]},
                        {"from": "Bounce", "to": "Idle", "exitTime": 1}]})",
                                                  "bounce");
    return controller;
}

// Show is a bool and not a trigger, so the hand stays in its looping state until the flag is
// cleared, and a test can read the flag with GetBool.
inline std::shared_ptr<const engine::AnimatorController> HandController() {
    static const auto controller = MakeController(R"({
        "parameters": [{"name": "Show", "type": "bool"}], "defaultState": "Hidden",
        "states": [{"name": "Hidden"}, {"name": "Shown", "duration": 1, "loop": true}],
        "transitions": [{"from": "Hidden", "to": "Shown", "conditions": [{"parameter": "Show", "equals": true}]},
                        {"from": "Shown", "to": "Hidden", "conditions": [{"parameter": "Show", "equals": false}]}]})",
                                                  "hand");
    return controller;
}

// Sets a name and a length and nothing else; the tests count plays and do not listen to samples.
inline std::shared_ptr<const engine::AudioClip> Clip(std::string name, double seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->duration = seconds;
    return clip;
}

// With the defaults, two calls with the same answer give entries alike in these three fields, so
// their catalogue position is what tells them apart.
inline Level MakeLevel(std::string answer, int32_t level = 1, std::string sprite = "picture") {
    Level entry;
    entry.correctName = std::move(answer);
    entry.level = level;
    entry.spriteName = std::move(sprite);
    return entry;
}


class LevelControllerTest : public ::testing::Test {
protected:
    // Capture starts before the services are installed, so what is logged from then on can be
    // found by LogLines.
    void SetUp() override {
        store_ = OpenStore();
        ASSERT_NE(store_, nullptr);
        engine_ = std::make_unique<engine::Engine>(7);
        engine_->log().StartCapture();
        services_ = &GameServices::Install(*engine_, *store_, doubles_.bundle(), &pictures_);
    }

    // The engine must go first here. pictures_ is declared after engine_ and would otherwise be
    // destroyed before it, although Install was handed its address.
    void TearDown() override {
        engine_.reset();
        store_.reset();
    }

    // Opens the same file at each call. The check is an EXPECT because an ASSERT cannot be used in
    // a function that returns a value; a failed open therefore gives null to the caller.
    std::unique_ptr<engine::PreferenceStore> OpenStore() {
        std::string error;
        auto store = engine::PreferenceStore::Open(dir_ / "prefs.sqlite", &error);
        EXPECT_NE(store, nullptr) << error;
        return store;
    }

    // What a later run of the game would read: the record as last made durable.
    SaveData DurableRecord() {
        // A second store on the file while store_ is still open, so a change held just in memory
        // does not show. With no saved text the test fails but goes on with a default record.
        auto reopened = OpenStore();
        SaveData record;
        const auto text = reopened ? reopened->GetString(SaveDataManager::kKey) : std::nullopt;
        EXPECT_TRUE(text.has_value()) << "nothing saved";
        if (text) engine::FromJsonText(*text, record, nullptr);
        return record;
    }

    // One key or slot: holder (Animator) / Button (Button, click sound) / Label (Text, RectTransform).
    engine::SceneObject& MakeCell(const std::string& name, engine::SceneObject& parent) {
        // The holder and its button are separate objects so that a slot can be on the board while
        // its letter button is hidden.
        engine::SceneObject& cell = engine_->CreateObject(name, &parent);
        cell.AddComponent<engine::Animator>().SetController(BounceController());
        engine::SceneObject& button = engine_->CreateObject("Button", &cell);
        button.AddComponent<engine::Button>();
        button.AddComponent<ButtonPlaySoundOnClick>().sound = clickClip_;
        engine::SceneObject& label = engine_->CreateObject("Label", &button);
        label.AddComponent<engine::RectTransform>();
        label.AddComponent<engine::Text>();
        return cell;
    }

    // Builds the scene with this catalogue and progress; the first frame runs the starts.
    void Build(std::vector<Level> levels, std::vector<LevelSaveData> records = {}) {
        // LevelController is added below before its lists and handles are filled. The batch puts
        // off its creation notification until they are, so it does not meet an empty board.
        engine_->BeginBatch();
        engine::SceneObject& root = engine_->CreateObject("Game");
        engine_->CreateObject("Levels", &root).AddComponent<LevelDataManager>().levels = std::move(levels);
        save_ = &engine_->CreateObject("Save", &root).AddComponent<SaveDataManager>();

        engine::SceneObject& sounds = engine_->CreateObject("Sounds", &root);
        Database& database = sounds.AddComponent<Database>();
        clickSource_ = &engine_->CreateObject("Click", &sounds).AddComponent<engine::AudioSource>();
        timerEndSource_ = &engine_->CreateObject("TimerEnd", &sounds).AddComponent<engine::AudioSource>();
        // This source has a clip of its own, while the click source gets none here: the clip for a
        // click is on each button.
        timerEndSource_->clip = Clip("timer_end", 1);
        database.buttonPressSource = clickSource_->handleAs<engine::AudioSource>();
        database.timerEndSource = timerEndSource_->handleAs<engine::AudioSource>();

        ui_ = &engine_->CreateObject("UI", &root).AddComponent<UIManager>();

        engine::SceneObject& board = engine_->CreateObject("Board", &root);
        controller_ = &board.AddComponent<LevelController>();
        engine::SceneObject& keys = engine_->CreateObject("Keys", &board);
        engine::SceneObject& slots = engine_->CreateObject("Slots", &board);
        // List position and name agree: keyboardCharacters[3] is /Game/Board/Keys/Key3, a path
        // that one test looks for in the log.
        for (int i = 0; i < 10; ++i) {
            controller_->keyboardCharacters.push_back(MakeCell("Key" + std::to_string(i), keys).handle());
            controller_->filledCharacters.push_back(MakeCell("Slot" + std::to_string(i), slots).handle());
        }
        controller_->timerBar = engine_->CreateObject("TimerBar", &board).AddComponent<engine::Image>().handleAs<engine::Image>();
        controller_->picture = engine_->CreateObject("Picture", &board).AddComponent<engine::Image>().handleAs<engine::Image>();
        engine::SceneObject& hand = engine_->CreateObject("HelpingHand", &board);
        hand.AddComponent<engine::Animator>().SetController(HandController());
        controller_->helpingHandAnimator = hand.GetComponent<engine::Animator>()->handleAs<engine::Animator>();
        controller_->helpingHandPointer = hand.AddComponent<PointAtTarget>().handleAs<PointAtTarget>();
        engine::SceneObject& tutorial = engine_->CreateObject("Tutorial", &board);
        // Starts hidden, so a test that finds it active knows that the round opened it.
        tutorial.SetActive(false);
        controller_->tutorial = tutorial.handle();
        controller_->x3Coins = engine_->CreateObject("X3Coins", &root).AddComponent<engine::Button>().handleAs<engine::Button>();
        engine_->EndBatch();

        // Set after the creation notifications and before the first frame, so the components that
        // start in that frame find this progress. It changes the record in memory; DurableRecord
        // sees it after a save.
        save_->SaveData().levelSaveDatas = std::move(records);
        Frame();
    }

    void Frame(double dt = kFrame) { engine_->RunFrame(dt); }
    // Runs frames until `seconds` of game time have passed.
    void Run(double seconds) {
        // The margin absorbs rounding in the sum. For Run(1), t after 60 steps may be a hair under
        // 1, and without the margin a 61st frame would run. A length between frames is rounded up
        // to a whole one.
        for (double t = 0; t < seconds - 1e-9; t += kFrame) Frame();
    }

    // Valid from Build until a test destroys the controller; the pointer is not cleared then.
    LevelController& controller() { return *controller_; }
    // Kept per engine and not in the scene, so it can be read before Build.
    GameManager::Statics& Game() { return GameManager::Static(*engine_); }
    SaveData& record() { return save_->SaveData(); }
    engine::Button& KeyButton(size_t j) { return *controller_->keyboardCharacters[j]->GetComponentInChildren<engine::Button>(); }
    // Works for an empty slot too, whose button object is inactive, so the search has to take in
    // inactive children.
    engine::Button& SlotButton(size_t i) { return *controller_->filledCharacters[i]->GetComponentInChildren<engine::Button>(); }
    static engine::Text& LabelOf(engine::Button& button) { return *button.object().GetComponentInChildren<engine::Text>(); }
    static float LabelY(engine::Button& button) {
        return LabelOf(button).object().GetComponent<engine::RectTransform>()->anchoredPosition.y;
    }
    // Two switches on two objects: the holder is active when the answer has a letter at this
    // place, the button inside it when a letter has been put there. After the start of a
    // three-letter round, slots 0 to 2 are shown and not filled.
    bool SlotShown(size_t i) { return controller_->filledCharacters[i]->activeSelf(); }
    bool SlotFilled(size_t i) { return SlotButton(i).object().activeSelf(); }
    std::string SlotLetter(size_t i) { return LabelOf(SlotButton(i)).text; }

    // The first usable key showing `letter` (UTF-8), or -1.
    int KeyWith(const std::string& letter, size_t from = 0) {
        // A used key is passed over because its button is not interactable, so a letter that is on
        // two keys gives the second one after the first is tapped.
        for (size_t j = from; j < 10; ++j)
            if (KeyButton(j).interactable && LabelOf(KeyButton(j)).text == letter) return static_cast<int>(j);
        return -1;
    }
    // Taps the first usable key showing `letter`; fails the test when there is none.
    int Tap(const std::string& letter) {
        // The index is returned so that the test can check this very key later, when its letter is
        // taken back. The handlers run inside Click; no frame is needed.
        const int key = KeyWith(letter);
        EXPECT_GE(key, 0) << "no usable key shows " << letter;
        if (key >= 0) KeyButton(static_cast<size_t>(key)).Click();
        return key;
    }
    // Taps a usable key whose letter is not `avoid` (UTF-8).
    int TapOther(const std::string& avoid) {
        // Used to complete a row with a wrong letter while leaving the keys that show the right
        // one untouched.
        for (size_t j = 0; j < 10; ++j)
            if (KeyButton(j).interactable && LabelOf(KeyButton(j)).text != avoid) {
                KeyButton(j).Click();
                return static_cast<int>(j);
            }
        ADD_FAILURE() << "every usable key shows " << avoid;
        return -1;
    }

    // Reads without clearing, so the lines of Build and of earlier steps are still among them.
    std::vector<std::string> LogLines(engine::LogLevel level) {
        std::vector<std::string> lines;
        for (const auto& line : engine_->log().captured())
            if (line.level == level) lines.push_back(line.text);
        return lines;
    }
    // Takes the calls away, so a second call returns what came since. Tests use one call to drop
    // the reports made so far. The initialize call of the start is left out.
    std::vector<nlohmann::json> AnalyticsCalls() {
        std::vector<nlohmann::json> calls;
        for (auto& call : doubles_.analytics().TakeCalls())
            if (call["call"] != "initialize") calls.push_back(call);
        return calls;
    }

    // Declared before the store so that the folder outlives the open file.
    const engine::TempFolder dir_ = ::test::NewTempFolder("kalimor-round-");
    std::unique_ptr<engine::PreferenceStore> store_;
    const ::test::ScriptedServices doubles_;  // the platform services the game is given
    std::unique_ptr<engine::Engine> engine_;
    GameServices* services_ = nullptr;
    // Pictures packaged under every name.
    ::test::MemoryResources pictures_ = ::test::MemoryResources::EverySprite();
    SaveDataManager* save_ = nullptr;
    UIManager* ui_ = nullptr;
    LevelController* controller_ = nullptr;
    engine::AudioSource* clickSource_ = nullptr;
    engine::AudioSource* timerEndSource_ = nullptr;
    std::shared_ptr<const engine::AudioClip> clickClip_ = Clip("click", 0.1);
};

}  // namespace game::testing
