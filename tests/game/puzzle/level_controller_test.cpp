/*
 * Plays rounds on the fixture's board and checks what they leave behind. A test builds a catalogue
 * with some progress, starts a round through the controller or the game-wide play control, and
 * moves it on with taps and frames. Results are read from the events, the board, the record in
 * memory and on disk, the log and the scripted analytics and leaderboard. A new player's round
 * opens the tutorial, which holds the countdown, so tests of running time close it first.
 */
#include "game/puzzle/LevelController.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioTypes.h"
#include "engine/reflect/Registry.h"
#include "engine/text/Utf8.h"
#include "engine/ui/EngineTypes.h"
#include "game/GameTypes.h"
#include "game/save/Coins.h"
#include "tools/ToolsTypes.h"
#include "tests/game/puzzle/LevelControllerFixture.h"

namespace game::testing {
namespace {

using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using nlohmann::json;

// Counts an event's raises, and what the game looked like at the first one.
struct Raises {
    int count = 0;
    // The values a test hopes for are also the defaults here, so they prove something only
    // together with a count above zero.
    bool tutorialWhenRaised = false;
    size_t submissionsWhenRaised = 0;
};

// Records for entries 0 to n-1, lost unless told otherwise: Played(2) is {0, false}, {1, false},
// and Played(0) is a new player.
std::vector<LevelSaveData> Played(int n, bool won = false) {
    std::vector<LevelSaveData> records;
    for (int i = 0; i < n; ++i) records.push_back({i, won});
    return records;
}

// The copies are equal, so a test can tell which was chosen by index alone.
std::vector<Level> Many(int n, int32_t level = 1) { return std::vector<Level>(static_cast<size_t>(n), MakeLevel("قط", level)); }

// --- starting a round

TEST_F(LevelControllerTest, FirstRoundOfANewPlayer) {
    Build({MakeLevel("قطة", 1, "cat")});
    Raises started;
    const engine::Subscription countsStarts = controller().OnLevelStart.Add([&] {
        // The count is read before it goes up, so the state is noted at the first raise and a
        // later one would not overwrite it.
        if (started.count++ == 0) {
            started.tutorialWhenRaised = controller().tutorial->activeSelf();
            started.submissionsWhenRaised = doubles_.leaderboard().calls().size();
        }
    });

    GameManager::PlayGame(*engine_);  // the play control

    EXPECT_EQ(started.count, 1);
    EXPECT_FALSE(started.tutorialWhenRaised) << "handlers run before the tutorial opens";
    EXPECT_EQ(started.submissionsWhenRaised, 0u) << "and before the score is submitted";
    EXPECT_EQ(controller().currentLevelIndex, 0);
    EXPECT_EQ(controller().initialTime, 60);
    EXPECT_EQ(controller().timer, 60);
    EXPECT_TRUE(Game().IsGameRunning);
    EXPECT_TRUE(controller().roundInProgress());
    EXPECT_TRUE(controller().tutorial->activeSelf());
    EXPECT_FALSE(controller().isHelpingHandShowing);
    EXPECT_FALSE(controller().helpingHandAnimator->GetBool("Show"));
    // The score is the number of records, which is zero before a first round is settled.
    EXPECT_THAT(doubles_.leaderboard().TakeCalls(),
                ElementsAre(json{{"call", "submit"}, {"board", "levels"}, {"score", 0}}));

    // The board: the picture, three empty slots shown and seven hidden, ten usable keys holding the answer.
    EXPECT_EQ(controller().picture->sprite, "pictures/cat");
    // A zero character stands for a slot that has held nothing this round. A slot that was emptied
    // again holds a full stop instead, as the board tests show.
    EXPECT_THAT(controller().currentFilledCharacters, ElementsAre(u'\0', u'\0', u'\0'));
    for (size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(SlotShown(i), i < 3) << "slot " << i;
        EXPECT_FALSE(SlotFilled(i)) << "slot " << i;
    }
    std::u16string keys;
    for (size_t j = 0; j < 10; ++j) {
        engine::Button& key = KeyButton(j);
        EXPECT_TRUE(key.interactable);
        std::string error;
        const auto letter = engine::Utf8ToUtf16(LabelOf(key).text, &error);
        // The assertion guards the index below: a label that is not valid UTF-8, or not one UTF-16
        // unit long, has no single letter to look up.
        ASSERT_TRUE(letter && letter->size() == 1) << "key " << j << ": " << LabelOf(key).text;
        keys += *letter;
        EXPECT_EQ(LabelY(key), LabelOffset((*letter)[0], controller().ALL_ARABIC_CHARACTERS, controller().heightOffsets));
    }
    // Shows that each letter of the answer is on some key. It does not count repeats, and says
    // nothing of the seven keys left over.
    for (char16_t letter : std::u16string_view(u"قطة")) EXPECT_THAT(keys, Contains(letter));
}

struct ProgressCase {
    int records;
    float countdown;
    bool tutorial;

    // Gives a failure a readable name in place of the raw bytes of the struct.
    friend void PrintTo(const ProgressCase& c, std::ostream* out) { *out << c.records << " records"; }
};

class CountdownByProgressTest : public LevelControllerTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(CountdownByProgressTest, SizesTheCountdownAndOpensTheTutorialForNewPlayers) {
    const ProgressCase& c = GetParam();
    // The largest case has 81 records, so 90 entries leave something unplayed in each case.
    Build(Many(90), Played(c.records));
    // Starts as true so that the check below fails if the handler does not run at all.
    bool runningWhenStarted = true;
    const engine::Subscription countsStarts = controller().OnLevelStart.Add([&] { runningWhenStarted = Game().IsGameRunning; });
    controller().PlayGame();
    EXPECT_FALSE(runningWhenStarted) << "handlers run before the round is marked running";
    EXPECT_TRUE(Game().IsGameRunning);
    // Records cover indexes 0 to records-1, so an index from records upwards is one without a
    // record.
    EXPECT_GE(controller().currentLevelIndex, c.records) << "an unplayed entry";
    EXPECT_EQ(controller().initialTime, c.countdown);
    EXPECT_EQ(controller().timer, c.countdown);
    EXPECT_EQ(controller().tutorial->activeSelf(), c.tutorial);
    // The records are lost ones, and still they count towards the score.
    EXPECT_THAT(doubles_.leaderboard().TakeCalls(),
                ElementsAre(json{{"call", "submit"}, {"board", "levels"}, {"score", c.records}}));
}

// Both sides of each border: up to 20 records give 60 s, 21 to 50 give 50 s, 51 to 80 give 40 s,
// and 81 gives 30 s. The tutorial opens up to 5 records and no longer at 6.
INSTANTIATE_TEST_SUITE_P(Borders, CountdownByProgressTest,
                         ::testing::Values(ProgressCase{0, 60, true}, ProgressCase{5, 60, true},
                                           ProgressCase{6, 60, false}, ProgressCase{20, 60, false},
                                           ProgressCase{21, 50, false}, ProgressCase{50, 50, false},
                                           ProgressCase{51, 40, false}, ProgressCase{80, 40, false},
                                           ProgressCase{81, 30, false}),
                         [](const auto& info) { return std::to_string(info.param.records) + "Records"; });

TEST_F(LevelControllerTest, StartLevelRefusesAnIndexOutsideTheCatalogue) {
    Build({MakeLevel("قط")});
    // The catalogue has one entry, so 0 is its sole valid index. The refusal is logged and leaves
    // the game not running.
    controller().StartLevel(3);
    EXPECT_FALSE(Game().IsGameRunning);
    EXPECT_THAT(LogLines(engine::LogLevel::Error), Contains(HasSubstr("no puzzle at catalogue index 3")));
}

// --- the countdown

struct HoldCase {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing; they reach the
    // state through the controller they are given.
    void (*hold)(LevelController&, bool on);

    friend void PrintTo(const HoldCase& c, std::ostream* out) { *out << c.name; }
};

class CountdownHoldTest : public LevelControllerTest, public ::testing::WithParamInterface<HoldCase> {};

TEST_P(CountdownHoldTest, StandsStillWhileHeldAndRunsOnAfter) {
    Build({MakeLevel("قط")}, {});
    controller().PlayGame();
    // The round has opened the tutorial. Left open it would hold the countdown by itself and hide
    // whether the case under test does.
    controller().tutorial->SetActive(false);
    GetParam().hold(controller(), true);
    Run(70);  // longer than the round
    // Compared exactly: a held countdown must not lose even one frame.
    EXPECT_EQ(controller().timer, 60);
    EXPECT_TRUE(Game().IsGameRunning) << "held, not stopped";
    EXPECT_THAT(record().levelSaveDatas, IsEmpty());

    GetParam().hold(controller(), false);
    Run(1);
    // 60 less one second is 59, and 0.02 leaves room for one frame of about 0.017 s.
    EXPECT_NEAR(controller().timer, 59, 0.02);
}

INSTANTIATE_TEST_SUITE_P(
    Holds, CountdownHoldTest,
    ::testing::Values(HoldCase{"Tutorial", [](LevelController& c, bool on) { c.tutorial->SetActive(on); }},
                      HoldCase{"Paused", [](LevelController& c, bool on) { GameManager::Static(c.engine()).IsGamePaused = on; }},
                      HoldCase{"Popup", [](LevelController& c, bool on) { PopupManager::Static(c.engine()).IsShowing = on; }},
                      HoldCase{"SpecialOffer", [](LevelController& c, bool on) { SpecialOfferManager::Static(c.engine()).IsShowing = on; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LevelControllerTest, RunningOutLosesTheRoundAndSavesIt) {
    Build({MakeLevel("قط"), MakeLevel("قط", 2)});
    controller().PlayGame();
    controller().tutorial->SetActive(false);
    // Drops the reports made so far, so that the list checked below holds what the loss sent.
    AnalyticsCalls();
    int lost = 0;
    const engine::Subscription countsLosses = controller().OnLevelLose.Add([&] { ++lost; });

    // Leaves about half a second of the 60; the next second takes the countdown past zero.
    Run(59.5);
    EXPECT_EQ(lost, 0);
    Run(1);
    EXPECT_EQ(lost, 1);
    EXPECT_THAT(record().levelSaveDatas, ElementsAre(LevelSaveData{0, false}));
    EXPECT_THAT(DurableRecord().levelSaveDatas, ElementsAre(LevelSaveData{0, false})) << "saved when settled";
    EXPECT_THAT(AnalyticsCalls(), ElementsAre(json{{"call", "progression"}, {"status", "fail"}, {"name", "Level Lost: 0"}}));
    EXPECT_EQ(timerEndSource_->plays(), 1);
    EXPECT_FALSE(Game().IsGameRunning);
    EXPECT_EQ(controller().timer, controller().initialTime) << "between rounds the countdown holds its size";

    // The timer is back at 60 but the game is not running, so it stands still and cannot run out a
    // second time.
    Run(5);
    EXPECT_EQ(lost, 1) << "a settled round is not lost again";
}

TEST_F(LevelControllerTest, LosingAnEntryThatHasARecordAddsNone) {
    // Both entries are lost, so there is nothing unplayed and the lost one of level 1 is chosen
    // again.
    Build({MakeLevel("قط"), MakeLevel("قط", 2)}, {{0, false}, {1, false}});
    controller().PlayGame();
    ASSERT_EQ(controller().currentLevelIndex, 0);
    controller().LoseLevel();
    // The entry already had a lost record, so the second loss changes nothing and the list does
    // not grow.
    EXPECT_THAT(record().levelSaveDatas, ElementsAre(LevelSaveData{0, false}, LevelSaveData{1, false}));
}

TEST_F(LevelControllerTest, HelpingHandShowsBelowHalfTimeAndHidesAtTheNextRound) {
    Build({MakeLevel("قط"), MakeLevel("قط")});
    controller().PlayGame();
    controller().tutorial->SetActive(false);
    // About 30.5 s of 60 are left, a fill of 0.508, just above the half at which the hand appears.
    // One second more leaves 29.5 s, or 0.492.
    Run(29.5);
    EXPECT_FALSE(controller().isHelpingHandShowing);
    EXPECT_GT(controller().timerBar->fill(), 0.5f);
    Run(1);
    EXPECT_TRUE(controller().isHelpingHandShowing);
    EXPECT_TRUE(controller().helpingHandAnimator->GetBool("Show"));
    EXPECT_NEAR(controller().timerBar->fill(), 29.5f / 60, 0.001);

    // Starts another round in the same call, so the hand must be gone without a frame in between.
    controller().LoadAnotherQuestion();
    EXPECT_FALSE(controller().isHelpingHandShowing);
    EXPECT_FALSE(controller().helpingHandAnimator->GetBool("Show"));
}

TEST_F(LevelControllerTest, TripleTimeFillsTheBarAgainstThreeTimesTheSize) {
    Build({MakeLevel("قط")});
    controller().PlayGame();
    controller().tutorial->SetActive(false);
    Run(10);
    controller().TimerX3();
    // About 50 s were left. The new time is 3 x 60 and not 3 x 50, while initialTime keeps the
    // round's own size.
    EXPECT_EQ(controller().timer, 180) << "three times the size, whatever was left";
    EXPECT_EQ(controller().initialTime, 60);
    Frame();
    // Nearly 180 of 180. Had the bar been measured against 60, it could not fall in step with the
    // tripled time.
    EXPECT_NEAR(controller().timerBar->fill(), 1, 0.001);

    Run(89.5);  // about 90.5 s left: above half of the tripled bar
    EXPECT_FALSE(controller().isHelpingHandShowing);
    // Now about 89.5 s are left, under half of 180, so the hand appears although this is more than
    // the round's own 60 s.
    Run(1);
    EXPECT_TRUE(controller().isHelpingHandShowing);
    Run(29.4);  // about 60.1 s left
    EXPECT_NEAR(controller().timerBar->fill(), 1.0 / 3, 0.002);
    // About 59.9 s are left. Once the timer is under 60 the bar is measured against 60, so it
    // jumps from a third to nearly full.
    Run(0.2);  // back under the round's size: measured against it again
    EXPECT_NEAR(controller().timerBar->fill(), 1, 0.003);
    // The fill is above one half again, but the hand is not taken back by that.
    EXPECT_TRUE(controller().isHelpingHandShowing) << "stays for the rest of the round";
}

// --- winning

TEST_F(LevelControllerTest, SpellingTheAnswerWinsSavesAndPaysFiveCoins) {
    Build({MakeLevel("قط"), MakeLevel("قط", 2)});
    controller().PlayGame();
    AnalyticsCalls();
    int won = 0;
    SaveData durableWhenShown;
    const engine::Subscription countsWins = controller().OnLevelWin.Add([&] {
        ++won;
        // Reads the file while the event is being raised, so the save has to come before the event
        // and not just before the end of the tap.
        durableWhenShown = DurableRecord();
    });

    Tap("ق");
    EXPECT_EQ(won, 0);
    Tap("ط");

    EXPECT_EQ(won, 1);
    EXPECT_THAT(record().levelSaveDatas, ElementsAre(LevelSaveData{0, true}));
    // A new record starts with 250 coins, and the win adds 5.
    EXPECT_EQ(record().coins, 255);
    EXPECT_EQ(durableWhenShown.coins, 255) << "the coins are durable before the win panel shows them";
    EXPECT_THAT(durableWhenShown.levelSaveDatas, ElementsAre(LevelSaveData{0, true}));
    EXPECT_EQ(ui_->addedCoinsValue(), 5);
    EXPECT_THAT(AnalyticsCalls(), ElementsAre(json{{"call", "progression"}, {"status", "complete"}, {"name", "Level Win: 0"}}));
    EXPECT_FALSE(Game().IsGameRunning);
    EXPECT_FALSE(controller().roundInProgress());
    EXPECT_EQ(controller().timer, controller().initialTime);
    EXPECT_FALSE(controller().x3Coins->interactable) << "no rewarded video is ready";

    // The board stays on screen; spelling it again moves letters but pays nothing more.
    SlotButton(1).Click();
    // The row spells the answer a second time, but the game is no longer running, so no second win
    // follows.
    Tap("ط");
    EXPECT_EQ(SlotLetter(1), "ط");
    EXPECT_EQ(won, 1);
    EXPECT_EQ(record().coins, 255);
}

TEST_F(LevelControllerTest, AWinAtTheTopOfTheCoinRangeKeepsTheBalanceThere) {
    Build({MakeLevel("قط")});
    // Set after Build and straight in the record, so that the five coins of the win meet a full
    // balance.
    record().coins = kMaxCoins;
    controller().PlayGame();
    Tap("ق");
    Tap("ط");
    // The sum stops at the limit; it neither goes beyond it nor wraps round, and the limit is also
    // what is saved.
    EXPECT_EQ(record().coins, kMaxCoins);
    EXPECT_EQ(DurableRecord().coins, kMaxCoins);
}

TEST_F(LevelControllerTest, WinningAReplayedLostEntrySetsItsRecord) {
    // The records stand in the opposite order to the catalogue. Entry 0 has the second record, so
    // a change made by list position would hit the wrong one.
    Build({MakeLevel("قط"), MakeLevel("قط", 2)}, {{1, false}, {0, false}});
    controller().PlayGame();
    ASSERT_EQ(controller().currentLevelIndex, 0);
    controller().WinLevel();
    // The existing record is turned to won in its place, and none is added.
    EXPECT_THAT(record().levelSaveDatas, ElementsAre(LevelSaveData{1, false}, LevelSaveData{0, true}));
}

TEST_F(LevelControllerTest, EqualEntriesAreSettledByThePositionPlayed) {
    // Entry 0 is won and entry 1 is its equal. Looking the puzzle up by its content could find
    // entry 0, so the result must be settled by the index in play.
    Build({MakeLevel("قط"), MakeLevel("قط")}, {{0, true}});
    controller().PlayGame();
    ASSERT_EQ(controller().currentLevelIndex, 1);
    controller().WinLevel();
    EXPECT_THAT(record().levelSaveDatas, ElementsAre(LevelSaveData{0, true}, LevelSaveData{1, true}));
    EXPECT_THAT(AnalyticsCalls(), Contains(json{{"call", "progression"}, {"status", "complete"}, {"name", "Level Win: 1"}}));
}

// --- replacing the question

TEST_F(LevelControllerTest, ReplacingTheQuestionRecordsItAndStartsAnother) {
    Build({MakeLevel("قط"), MakeLevel("قط"), MakeLevel("قط", 2)});
    int starts = 0, ends = 0;
    const engine::Subscription countsStarts = controller().OnLevelStart.Add([&] { ++starts; });
    const engine::Subscription countsWins = controller().OnLevelWin.Add([&] { ++ends; });
    const engine::Subscription countsLosses = controller().OnLevelLose.Add([&] { ++ends; });
    controller().PlayGame();
    const int32_t first = controller().currentLevelIndex;
    // Either entry of level 1 may come first; the check keeps the expression 1 - first below
    // meaningful, where 0 gives 1 and 1 gives 0.
    ASSERT_LT(first, 2);
    AnalyticsCalls();

    controller().LoadAnotherQuestion();
    EXPECT_EQ(controller().currentLevelIndex, 1 - first) << "the other unplayed entry of level 1";
    // The question left behind is recorded as lost, so it does not come up as unplayed, though no
    // loss is announced.
    EXPECT_THAT(record().levelSaveDatas, ElementsAre(LevelSaveData{first, false}));
    EXPECT_THAT(DurableRecord().levelSaveDatas, ElementsAre(LevelSaveData{first, false}));
    EXPECT_EQ(starts, 2);
    // Replacing raises neither the win nor the loss event, sends no progression report and leaves
    // the coins at 250.
    EXPECT_EQ(ends, 0);
    EXPECT_THAT(AnalyticsCalls(), IsEmpty());
    EXPECT_EQ(record().coins, 250);

    controller().LoadAnotherQuestion();
    // Both entries of level 1 have records now, so the unplayed one of level 2 is next.
    EXPECT_EQ(controller().currentLevelIndex, 2);
    controller().LoadAnotherQuestion();  // every entry played: the lost ones of level 1 again
    EXPECT_LT(controller().currentLevelIndex, 2);
    EXPECT_EQ(record().levelSaveDatas.size(), 3u);
    // The entry left here was being replayed, so its record exists and the list stays at three.
    controller().LoadAnotherQuestion();  // its entry has a record already: nothing is added
    EXPECT_EQ(record().levelSaveDatas.size(), 3u);
}

TEST_F(LevelControllerTest, AFinishedCatalogueFromReplacingLetsTheRoundGoOn) {
    // Entry 0 is won and entry 1 is the last unplayed one, so replacing it leaves nothing to go
    // to.
    Build({MakeLevel("قط"), MakeLevel("قط", 2)}, {{0, true}});
    controller().PlayGame();
    ASSERT_EQ(controller().currentLevelIndex, 1);
    controller().tutorial->SetActive(false);
    Run(1);
    Tap("ق");

    controller().LoadAnotherQuestion();
    EXPECT_THAT(LogLines(engine::LogLevel::Info), Contains("All levels are completed"));
    // The question is recorded before the search for another one fails. The lost entry of level 2
    // is not offered again, unlike the lost ones of level 1 in the tests above.
    EXPECT_THAT(record().levelSaveDatas, ElementsAre(LevelSaveData{0, true}, LevelSaveData{1, false}));
    EXPECT_TRUE(Game().IsGameRunning);
    EXPECT_EQ(controller().currentLevelIndex, 1);
    EXPECT_TRUE(SlotFilled(0)) << "the board stays as it was";
    Run(1);
    // One second ran before the attempt and one after: 60 - 2 = 58. A restarted round would show
    // about 59.
    EXPECT_NEAR(controller().timer, 58, 0.05) << "and the countdown goes on";
}

// --- nothing to play

TEST_F(LevelControllerTest, AFinishedCatalogueStartsNoRoundAndNoCountdown) {
    // One entry is won, and the other is a lost one of level 2, which does not come back. There is
    // no unplayed entry either.
    Build({MakeLevel("قط"), MakeLevel("قط", 2)}, {{0, true}, {1, false}});
    int starts = 0, losses = 0;
    const engine::Subscription countsStarts = controller().OnLevelStart.Add([&] { ++starts; });
    const engine::Subscription countsLosses = controller().OnLevelLose.Add([&] { ++losses; });

    GameManager::PlayGame(*engine_);  // the play control marks the game running before the controller hears of it
    // Longer than the longest countdown, so one started by mistake would run out and show up as a
    // loss, a record or a sound.
    Run(70);

    const std::vector<std::string> info = LogLines(engine::LogLevel::Info);
    // The play control was used once, so the line may appear once; frames must not ask again.
    EXPECT_EQ(std::count(info.begin(), info.end(), "All levels are completed"), 1);
    EXPECT_FALSE(Game().IsGameRunning);
    EXPECT_EQ(starts, 0);
    EXPECT_EQ(losses, 0);
    EXPECT_THAT(record().levelSaveDatas, ElementsAre(LevelSaveData{0, true}, LevelSaveData{1, false}));
    EXPECT_EQ(timerEndSource_->plays(), 0);
    EXPECT_THAT(AnalyticsCalls(), IsEmpty());
    EXPECT_THAT(doubles_.leaderboard().TakeCalls(), IsEmpty());
}

class NothingToPlayTest : public LevelControllerTest, public ::testing::WithParamInterface<std::vector<Level>> {};

TEST_P(NothingToPlayTest, StartsNothingAndSaysSoOnce) {
    Build(GetParam());
    GameManager::PlayGame(*engine_);
    // Some 120 frames, in which an attempt repeated per frame would log its line again and break
    // the count of one.
    Run(2);
    const std::vector<std::string> errors = LogLines(engine::LogLevel::Error);
    EXPECT_EQ(std::count_if(errors.begin(), errors.end(),
                            [](const std::string& line) { return line.starts_with("No round can start"); }),
              1)
        << ::testing::PrintToString(errors);
    EXPECT_FALSE(Game().IsGameRunning);
    EXPECT_FALSE(controller().roundInProgress());
    EXPECT_THAT(record().levelSaveDatas, IsEmpty());
}

// An empty catalogue, and one refused at load (an answer longer than the row) that leaves none.
INSTANTIATE_TEST_SUITE_P(Catalogues, NothingToPlayTest,
                         ::testing::Values(std::vector<Level>{}, std::vector<Level>{MakeLevel("قططططططططططط")}),
                         [](const auto& info) { return info.param.empty() ? "Empty" : "Refused"; });

// --- the board

TEST_F(LevelControllerTest, LettersFillTheFirstEmptySlotAndComeBackToTheirKey) {
    Build({MakeLevel("قطار")});
    controller().PlayGame();
    const int q = Tap("ق");
    const int t = Tap("ط");
    Tap("ا");
    // The list has one place per letter of the answer, so the fourth shows that nothing has been
    // put there yet.
    EXPECT_THAT(controller().currentFilledCharacters, ElementsAre(u'ق', u'ط', u'ا', u'\0'));
    EXPECT_FALSE(KeyButton(static_cast<size_t>(q)).interactable) << "a placed letter uses its key up";
    EXPECT_EQ(SlotLetter(0), "ق");
    EXPECT_EQ(LabelY(SlotButton(0)), 18);  // qaf
    EXPECT_EQ(LabelY(SlotButton(2)), 8);   // alef

    SlotButton(1).Click();  // take the middle letter back
    EXPECT_FALSE(SlotFilled(1));
    EXPECT_TRUE(KeyButton(static_cast<size_t>(t)).interactable);
    // The full stop keeps the place of the letter taken out. The list does not close up, so the
    // letters to the right stay at their own slots.
    EXPECT_THAT(controller().currentFilledCharacters, ElementsAre(u'ق', u'.', u'ا', u'\0'));

    // Slot 1, emptied just now, and slot 3, not yet used, are both free; the lower one is taken.
    Tap("ر");  // fills the gap, not the end
    EXPECT_TRUE(SlotFilled(1));
    EXPECT_FALSE(SlotFilled(3));
    EXPECT_EQ(SlotLetter(1), "ر");
    EXPECT_THAT(controller().currentFilledCharacters, ElementsAre(u'ق', u'ر', u'ا', u'\0'));
}

TEST_F(LevelControllerTest, AKeyThatIsNotInteractablePlacesNothing) {
    Build({MakeLevel("قطار")});
    controller().PlayGame();
    const size_t used = static_cast<size_t>(Tap("ق"));
    const int other = KeyWith("ط");
    ASSERT_GE(other, 0);
    KeyButton(static_cast<size_t>(other)).interactable = false;  // as a layout or a power-up may leave one
    const auto placed = controller().currentFilledCharacters;

    // Both taps are stopped by the button's flag before a handler runs, so the row is the same as
    // the copy taken above.
    KeyButton(used).Click();  // the player's tap on a used key
    KeyButton(static_cast<size_t>(other)).Click();
    EXPECT_EQ(controller().currentFilledCharacters, placed);
    EXPECT_FALSE(SlotFilled(1));

    // Code that presses for the player runs the tap event whatever the flag: the emptying routine still clears a
    // slot whose button was switched off.
    SlotButton(0).interactable = false;
    // No frame is needed before the checks: the routine runs up to its first wait inside
    // StartRoutine, and slot 0 is the one filled slot.
    controller().StartRoutine(controller().ResetAllFilledCharactersAnimated());
    EXPECT_FALSE(SlotFilled(0));
    EXPECT_TRUE(KeyButton(used).interactable);
}

TEST_F(LevelControllerTest, TakingBackFreesExactlyTheKeyThatPlacedTheLetter) {
    // The answer has the same letter twice, so at least two keys show it and the letter alone
    // cannot say which key to free.
    Build({MakeLevel("بابا")});
    controller().PlayGame();
    const int first = Tap("ب");
    const int second = Tap("ب");
    // The first key is used up by its tap, so the second search passes it over.
    ASSERT_NE(first, second);
    SlotButton(0).Click();
    EXPECT_TRUE(KeyButton(static_cast<size_t>(first)).interactable);
    EXPECT_FALSE(KeyButton(static_cast<size_t>(second)).interactable);
    const engine::Animator& bounce = *controller().keyboardCharacters[static_cast<size_t>(first)]->GetComponent<engine::Animator>();
    // The trigger can still be seen because no frame has run since; the animator would take it up
    // in one.
    EXPECT_TRUE(bounce.IsTriggerSet("Bounce")) << "the key bounces as its letter comes home";
}

TEST_F(LevelControllerTest, AWrongFullAnswerWaitsUntilItIsMended) {
    Build({MakeLevel("قط")});
    controller().PlayGame();
    int won = 0;
    const engine::Subscription countsWins = controller().OnLevelWin.Add([&] { ++won; });
    Tap("ق");
    // The row is now full and wrong. That is neither a win nor a loss: the round runs on until the
    // row is mended or the time is out.
    TapOther("ط");
    EXPECT_EQ(won, 0);
    EXPECT_TRUE(Game().IsGameRunning);

    // Every shown slot is full: another key stays usable and nothing moves.
    const std::vector<char16_t> before = controller().currentFilledCharacters;
    // The wrong letter was picked to differ from this one, so a key with the right letter is still
    // free.
    const int spare = KeyWith("ط");
    ASSERT_GE(spare, 0);
    KeyButton(static_cast<size_t>(spare)).Click();
    EXPECT_TRUE(KeyButton(static_cast<size_t>(spare)).interactable);
    EXPECT_EQ(controller().currentFilledCharacters, before);

    SlotButton(1).Click();
    Tap("ط");
    EXPECT_EQ(won, 1);
}

TEST_F(LevelControllerTest, LettersOutsideTheTableSitAtTheBaseOffset) {
    Build({MakeLevel("ة"), MakeLevel("ك")});
    // The entry is named by index, because PlayGame would choose one itself and the two checks
    // depend on the order.
    controller().StartLevel(0);
    EXPECT_EQ(LabelOf(KeyButton(9)).text, "ة") << "a one-letter answer is always on the last key";
    EXPECT_EQ(LabelY(KeyButton(9)), 8);
    controller().StartLevel(1);
    EXPECT_EQ(LabelOf(KeyButton(9)).text, "ك");
    // This letter is in the table and has an offset of its own, 13, against the base of 8 for the
    // one above.
    EXPECT_EQ(LabelY(KeyButton(9)), 13);
    EXPECT_TRUE(SlotShown(0));
    EXPECT_FALSE(SlotShown(1));
}

TEST_F(LevelControllerTest, EachRoundReplacesTheKeysTapHandlers) {
    Build({MakeLevel("قطار"), MakeLevel("قطار")});
    controller().StartLevel(0);
    controller().StartLevel(1);
    // Handlers added without removing the old ones would make three after two rounds, and one tap
    // would then fill two slots.
    EXPECT_EQ(KeyButton(0).clicked.HandlerCount(), 2u) << "the do-nothing handler and this round's";
    KeyButton(0).Click();
    EXPECT_TRUE(SlotFilled(0));
    EXPECT_FALSE(SlotFilled(1)) << "one tap places one letter";
}

TEST_F(LevelControllerTest, EmptyingTheSlotsWaitsAQuarterSecondPerFilledSlot) {
    Build({MakeLevel("قطار")});
    controller().PlayGame();
    // The answer has its second and third letters the other way round, so the row is full but does
    // not win, and the slots can still be emptied.
    for (const char* letter : {"ق", "ا", "ط", "ر"}) Tap(letter);  // a wrong answer, so the round goes on
    SlotButton(1).Click();  // slots 0, 2 and 3 hold letters; 1 is empty, 4 to 9 hidden
    // Noted after the tap on slot 1, so that its click is not counted with those of the routine.
    const int64_t clicks = clickSource_->plays();

    // Worked through from this moment: slot 3 empties at 0 s, slot 2 at 0.25, slot 0 at 0.5, and
    // the routine ends at 0.75. The checks fall between these, at about 0.2, 0.3, 0.55 and 0.8 s.
    const engine::RoutineHandle routine = controller().StartRoutine(controller().ResetAllFilledCharactersAnimated());
    EXPECT_FALSE(SlotFilled(3)) << "the last slot first, at once";
    EXPECT_TRUE(SlotFilled(2));
    Run(0.2);
    EXPECT_TRUE(SlotFilled(2));
    Run(0.1);
    EXPECT_FALSE(SlotFilled(2));
    EXPECT_TRUE(SlotFilled(0)) << "the empty slot between adds no wait, but the next one waits its turn";
    Run(0.25);
    EXPECT_FALSE(SlotFilled(0));
    EXPECT_FALSE(routine.Done()) << "the last emptied slot still has its quarter second";
    Run(0.25);
    EXPECT_TRUE(routine.Done());
    // One click for each slot that held a letter; slot 1 was empty and makes none.
    EXPECT_EQ(clickSource_->plays() - clicks, 3);
    // Slot 1 keeps the full stop from the earlier tap, and the other three get theirs from the
    // routine.
    EXPECT_THAT(controller().currentFilledCharacters, ElementsAre(u'.', u'.', u'.', u'.'));
    for (size_t j = 0; j < 10; ++j) EXPECT_TRUE(KeyButton(j).interactable) << "key " << j;
}

TEST_F(LevelControllerTest, ADestroyedControllerLeavesTheGameAndItsKeys) {
    // Taken before there is a controller, so the difference after Build is the controller's own
    // handler.
    const size_t before = Game().OnGameStart.HandlerCount();
    Build({MakeLevel("قطار")});
    EXPECT_EQ(Game().OnGameStart.HandlerCount(), before + 1);
    controller().StartLevel(0);
    // Destroying the controller component leaves its object and the keys under it in place, so
    // this reference stays good. The controller itself must not be used after the next line.
    engine::Button& key = KeyButton(0);
    engine_->Destroy(*controller_);
    Frame();
    EXPECT_EQ(Game().OnGameStart.HandlerCount(), before);
    EXPECT_EQ(LevelController::Instance(*engine_), nullptr);
    key.Click();  // nothing left to call
    // With the controller's handler gone from the game's start event, the play control must not
    // reach the destroyed component.
    GameManager::PlayGame(*engine_);
    // A started round leaves two handlers on a key. The round's own has gone with the controller,
    // and the do-nothing one remains.
    EXPECT_EQ(key.clicked.HandlerCount(), 1u);
}

TEST_F(LevelControllerTest, ABrokenLayoutIsNamedAndTheRestOfTheBoardWorks) {
    Build({MakeLevel("قطار")});
    // Takes the Button component away and leaves its object, so the key's handle is still set but
    // leads to no button. The slot below is the other kind of damage, a handle that is empty.
    engine_->Destroy(KeyButton(3));
    controller().filledCharacters[8].Reset();
    Frame();
    controller().StartLevel(0);
    // A superset check, so other error lines may be present; the two named faults must each give
    // the field, the index and, where there is an object, its path.
    EXPECT_THAT(LogLines(engine::LogLevel::Error),
                ::testing::IsSupersetOf({HasSubstr("LevelController.keyboardCharacters[3] (/Game/Board/Keys/Key3) has no Button"),
                                         HasSubstr("LevelController.filledCharacters[8] is not set")}));
    EXPECT_TRUE(Game().IsGameRunning);
    KeyButton(0).Click();
    EXPECT_TRUE(SlotFilled(0));
}

// --- reached by name

TEST_F(LevelControllerTest, EveryMemberIsReachedByName) {
    // Registered as the app does, so every type the game's members use is known.
    engine::Registry registry;
    engine::RegisterEngineTypes(registry);
    CorvelTools::RegisterToolsTypes(registry);
    // The folder holds no animator files; the library is there because registering the animation
    // types asks for one.
    engine::AnimatorControllerLibrary animators(dir_.path(), "animators", nullptr);
    engine::RegisterAnimTypes(registry, animators);
    engine::AudioClipLibrary clips;
    engine::RegisterAudioTypes(registry, clips);
    RegisterGameTypes(registry);
    EXPECT_THAT(registry.Problems(), IsEmpty());
    const engine::ComponentTypeInfo* type = registry.Find("LevelController");
    ASSERT_NE(type, nullptr);
    for (const char* field :
         {"OnLevelStart", "OnLevelWin", "OnLevelLose", "timer", "currentLevelIndex", "initialTime", "keyboardCharacters",
          "filledCharacters", "timerBar", "picture", "helpingHandAnimator", "tutorial", "x3Coins",
          "ALL_ARABIC_CHARACTERS", "heightOffsets", "currentFilledCharacters", "isHelpingHandShowing", "CurrentLevel"})
        EXPECT_NE(type->FindField(field), nullptr) << field;
    for (const char* operation :
         {"PlayGame", "StartLevel", "WinLevel", "LoseLevel", "LoadAnotherQuestion", "TimerX3", "LoadLevelData",
          "GetShuffledKeyboardCharacters", "OnCharacterSelect", "CheckWholeWord", "ResetAllFilledCharactersAnimated",
          "LoadRandomLevel", "ManageTimer", "ToggleHelpingHand", "ShowTutorial", "ResetValues"})
        EXPECT_NE(type->FindOperation(operation), nullptr) << operation;
    EXPECT_NE(type->FindStaticField("Instance"), nullptr);

    // The scene is built in C++ and not by this registry, which can still read and call its
    // components by name.
    Build({MakeLevel("قط")});
    std::string error;
    json value;
    ASSERT_TRUE(registry.Get(controller(), "ALL_ARABIC_CHARACTERS", &value, &error)) << error;
    ASSERT_EQ(value.size(), 28u);
    // The table is readable by index; this is the letter whose offset of 13 is checked above.
    EXPECT_EQ(value[21], "ك");
    // Arguments go in as a JSON array, in the order of the method's parameters.
    ASSERT_TRUE(registry.Call(controller(), "StartLevel", json::array({0}), nullptr, nullptr, &error)) << error;
    ASSERT_TRUE(registry.Get(controller(), "CurrentLevel", &value, &error)) << error;
    EXPECT_EQ(value["correctName"], "قط");
    ASSERT_TRUE(registry.Get(controller(), "currentFilledCharacters", &value, &error)) << error;
    // Two slots with nothing in them read as two strings of one zero character each. They are
    // built by length because the literal "\0" would convert to an empty string.
    EXPECT_EQ(value, json::array({std::string(1, '\0'), std::string(1, '\0')}));

    // The index can be written freely, so CurrentLevel checks it at each read. With one entry, 9
    // makes the read return false with a message and not reach past the end of the catalogue.
    controller().currentLevelIndex = 9;
    EXPECT_FALSE(registry.Get(controller(), "CurrentLevel", &value, &error));
    EXPECT_THAT(error, HasSubstr("no puzzle at catalogue index 9"));
}

}  // namespace
}  // namespace game::testing
