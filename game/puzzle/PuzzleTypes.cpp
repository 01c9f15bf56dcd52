#include "game/puzzle/PuzzleTypes.h"

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "game/puzzle/LevelController.h"
#include "game/puzzle/PowerupController.h"

namespace game {

void RegisterPuzzleTypes(engine::Registry& registry) {
    registry.Enum<PowerupType>("PowerupType", {{"HintWithPlace", PowerupType::HintWithPlace},
                                               {"SimpleHint", PowerupType::SimpleHint},
                                               {"Timex3", PowerupType::Timex3},
                                               {"ReplaceQuestion", PowerupType::ReplaceQuestion}});
    registry.Add<PowerupController>()
        .Field("powerupType", &PowerupController::powerupType)
        .Field("cost", &PowerupController::cost)
        .Field("costText", &PowerupController::costText)
        .Field("costIcon", &PowerupController::costIcon)
        .Field("overrideDontActivateOnce", &PowerupController::overrideDontActivateOnce)
        .Property("price", &PowerupController::Price)
        .Operation("OnClick", &PowerupController::OnClick)
        .Operation("Instance_OnLevelStart", &PowerupController::Instance_OnLevelStart);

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
