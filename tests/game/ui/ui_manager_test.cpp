/*
 * Drives the UI manager through a whole scene, with time moved on frame by frame, and checks what
 * the player would see: the HUD, the screens sliding in and out, the round panels and the coin
 * rewards. A slide-in runs in timed steps: input goes off at once, the pause flag and the screen
 * history change after 0.2 s, and input comes back when the animation has ended. Round events open
 * the win and lose panels, and the buttons on them lead to the next round's start event. Coin
 * rewards go into the save record, then to the HUD and the coin panel. Tests that slide more than
 * once let each slide finish before the next.
 */
#include "game/ui/UIManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/text/ArabicShaper.h"
#include "engine/text/DisplayForm.h"
#include "tests/game/ui/UiFixture.h"

namespace game::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

class UIManagerTest : public UiScene {
protected:
    // Runs frames until the slide-in steps are done and input is back.
    void Settle() { RunFor(1.0); }
};

TEST_F(UIManagerTest, ANewPlayerSeesLevelOneAndTheirCoinsWithNoIndicators) {
    EXPECT_EQ(UIManager::Instance(*engine_), ui);
    EXPECT_EQ(levelText->text, "1");
    EXPECT_EQ(coinsText->text, "250");
    for (engine::SceneObject* o : soundOffs) EXPECT_FALSE(o->activeSelf());
    for (engine::SceneObject* o : musicOffs) EXPECT_FALSE(o->activeSelf());
    EXPECT_EQ(UIManager::eventSystem(*engine_), dispatcher_);
    EXPECT_THAT(UiErrors(), IsEmpty());
}

TEST_F(UIManagerTest, HudFollowsTheRecordAndEachIndicatorItsOwnSwitch) {
    // Three entries make level 3 + 1 = 4; the level numbers 0, 3 and 5 and the true or false
    // beside them play no part.
    Record().levelSaveDatas = {{0, true}, {3, false}, {5, true}};
    Record().coins = 1234567;
    Record().sound = false;
    ui->UpdateUI();
    EXPECT_EQ(levelText->text, "4");  // puzzles played plus one, whatever their level numbers
    EXPECT_EQ(coinsText->text, "1234567");
    for (engine::SceneObject* o : soundOffs) EXPECT_TRUE(o->activeSelf());
    for (engine::SceneObject* o : musicOffs) EXPECT_FALSE(o->activeSelf());

    Record().sound = true;
    Record().music = false;
    ui->UpdateUI();
    for (engine::SceneObject* o : soundOffs) EXPECT_FALSE(o->activeSelf());
    for (engine::SceneObject* o : musicOffs) EXPECT_TRUE(o->activeSelf());
}

TEST_F(UIManagerTest, SlidingInSetsThePausedFlagFromTheNameAfterAFifthOfASecond) {
    struct Case {
        std::string name;
        bool paused;
        bool getsWide;
    };
    const Case cases[] = {{"Gameplay", false, true}, {"Settings", true, false}, {"GameOver", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Animator& screen =
            c.name == "Gameplay" ? *gameplay : c.name == "Settings" ? *settings : Screen(c.name, false);
        // The display is wide for all three names, so only the screen itself decides whether its
        // animator is told; Gameplay is the one that is.
        GameManager::Static(*engine_).IsWideScreen = true;
        // Starts as the opposite of the expected value, so the moment the second step writes the
        // flag can be seen.
        GameManager::Static(*engine_).IsGamePaused = !c.paused;
        screen.SetBool("IsWideScreen", false);

        const double start = Now();
        ui->SlideIn(screen);
        EXPECT_TRUE(screen.object().activeSelf());
        EXPECT_TRUE(screen.enabled());
        EXPECT_FALSE(dispatcher_->enabled);
        EXPECT_EQ(screen.GetBool("IsWideScreen"), c.getsWide);
        EXPECT_NE(ui->currentScreen, &screen);  // the history waits for the second step

        // 0.19 s and then 0.02 s more put one check on each side of the 0.2 s step, which sets the
        // flag and the history together.
        RunFor(0.19);
        EXPECT_EQ(GameManager::Static(*engine_).IsGamePaused, !c.paused);
        RunFor(0.02);
        EXPECT_EQ(GameManager::Static(*engine_).IsGamePaused, c.paused);
        EXPECT_EQ(ui->currentScreen, &screen);
        EXPECT_LT(Now() - start, 0.22);
        Settle();
        EXPECT_TRUE(dispatcher_->enabled);
        EXPECT_FALSE(screen.enabled());  // frozen in its last pose
        EXPECT_EQ(screen.CurrentStateName(), c.getsWide ? "InWide" : "In");
    }
}

class UIManagerOnATabletTest : public UIManagerTest {
protected:
    // Replaces the usual scene setup instead of adding to it. 2048 / 1536 is about 1.33, below the
    // 1.5 limit, so the wide flag comes from the display here and is not written by the test.
    void SetUp() override { SetUpScene({.screen = {1536, 2048}, .buildAtOnce = true}); }  // 3:4
};

TEST_F(UIManagerOnATabletTest, TheGameScreenSlidesInWide) {
    ASSERT_TRUE(GameManager::Static(*engine_).IsWideScreen);
    ui->SlideIn(*gameplay);
    Settle();
    EXPECT_TRUE(gameplay->GetBool("IsWideScreen"));
    EXPECT_EQ(gameplay->CurrentStateName(), "InWide");
}

// Read as current, last and last-before, the history goes from Gameplay, Menu, Menu to Settings,
// Gameplay, Menu. Going back twice therefore shows Gameplay and then Menu, and the two older
// places both end up holding Menu.
TEST_F(UIManagerTest, GoingForwardTwiceAndBackTwiceEndsOnTheFirstScreen) {
    engine::Animator* const a = menu;
    ui->SlideIn(*gameplay);
    Settle();
    EXPECT_EQ(ui->lastScreen(), a);
    EXPECT_EQ(ui->lastBeforeScreen(), a);
    ui->SlideIn(*settings);
    Settle();
    EXPECT_EQ(ui->currentScreen, settings);
    EXPECT_EQ(ui->lastScreen(), gameplay);
    EXPECT_EQ(ui->lastBeforeScreen(), a);

    std::vector<std::string> shown;
    for (int back = 0; back < 2; ++back) {
        ui->SlideInLastScreen();
        Settle();
        shown.push_back(ui->currentScreen->object().name());
    }
    EXPECT_THAT(shown, ElementsAre("Gameplay", "Menu"));
    EXPECT_EQ(ui->lastScreen(), a);
    EXPECT_EQ(ui->lastBeforeScreen(), a);
    EXPECT_TRUE(menu->object().activeSelf());

    // One more step back slides the first screen in again.
    ui->SlideInLastScreen();
    Settle();
    EXPECT_EQ(ui->currentScreen, a);
    EXPECT_EQ(menu->CurrentStateName(), "In");
}

TEST_F(UIManagerTest, AnEmptyHistoryMakesGoingBackAndResettingDoNothing) {
    ui->SlideInLastScreen();
    ui->ResetTriggerAnimations();
    Frames(5);
    EXPECT_TRUE(dispatcher_->enabled);
    EXPECT_EQ(ui->currentScreen, menu);
    EXPECT_THAT(UiErrors(), IsEmpty());

    // With the history set, the triggers of all three screens are cleared.
    ui->SlideIn(*gameplay);
    Settle();
    // After a single slide Menu fills both older places of the history, so these two animators
    // cover all three.
    for (engine::Animator* screen : {menu, gameplay}) {
        screen->SetTrigger("In");
        screen->SetTrigger("Out");
    }
    // No frame has run since the triggers were set, so an animation cannot have used them up; only
    // this call can have cleared them.
    ui->ResetTriggerAnimations();
    for (engine::Animator* screen : {menu, gameplay}) {
        EXPECT_FALSE(screen->IsTriggerSet("In"));
        EXPECT_FALSE(screen->IsTriggerSet("Out"));
    }
}

TEST_F(UIManagerTest, SlidingOutHidesTheScreenAfterSixTenthsAndKeepsTheHistory) {
    ui->SlideIn(*gameplay);
    Settle();
    const bool paused = GameManager::Static(*engine_).IsGamePaused;
    ui->SlideOut(*gameplay);
    // The animator was frozen when the slide-in ended and must be switched on again, or the Out
    // animation would not play. Unlike a slide-in, this leaves the input on.
    EXPECT_TRUE(gameplay->enabled());
    EXPECT_TRUE(dispatcher_->enabled);
    Frames(1);
    EXPECT_EQ(gameplay->CurrentStateName(), "Out");
    // One frame of 0.01 s plus 0.57 s is 0.58 s, just before the screen is hidden; the next 0.04 s
    // bring it to 0.62 s, just after.
    RunFor(0.57);
    EXPECT_TRUE(gameplay->object().activeSelf());
    RunFor(0.04);
    EXPECT_FALSE(gameplay->object().activeSelf());
    EXPECT_EQ(ui->currentScreen, gameplay);
    EXPECT_EQ(GameManager::Static(*engine_).IsGamePaused, paused);

    ui->SlideOutCurrentScreen();  // the current screen, already hidden: slides out again without harm
    RunFor(0.7);
    EXPECT_FALSE(gameplay->object().activeSelf());
}

// Taps the button before every frame, so even a single frame with the input back too early would
// be counted as a click.
TEST_F(UIManagerTest, NoControlTakesATapUntilTheScreenHasPlayedToItsEnd) {
    engine::Button& button = Add<engine::Button>("PlayButton");
    int clicks = 0;
    const engine::Subscription countsClicks = button.clicked.Add([&clicks] { ++clicks; });

    ui->SlideIn(*settings);
    double firstEnd = -1, firstEnabled = -1;
    while (Now() < 1.5) {
        dispatcher_->Tap(button.object().handle());
        Frames(1);
        // The history and the state name are checked along with the time, so that the end of some
        // other state is not taken for the end of this slide. Both moments are read from the same
        // clock after the same frame, which is why they can be compared for equality below.
        if (firstEnd < 0 && ui->currentScreen == settings && settings->CurrentStateName() == "In" &&
            settings->CurrentStateNormalizedTime() >= 1)
            firstEnd = Now();
        if (firstEnabled < 0 && dispatcher_->enabled) firstEnabled = Now();
        if (firstEnabled < 0) {
            EXPECT_EQ(clicks, 0) << "at " << Now();
        }
    }
    ASSERT_GT(firstEnd, 0);
    EXPECT_DOUBLE_EQ(firstEnabled, firstEnd);  // the very frame the animation reaches its end
    EXPECT_GE(firstEnabled, 0.4);
    EXPECT_GT(clicks, 0);
}

// What happens to the manager or the screen partway through a slide-in, and when.
struct SlideLoss {
    enum class Kind { ManagerInactive, ManagerGone, ScreenGone };
    const char* name;
    Kind kind;
    double after;  // seconds after the call: before step 2 (0.1), before step 3 (0.3) or while awaiting the end (0.45)
};
// GoogleTest finds this by argument lookup and uses it to print the parameter; without it a
// failure would show the struct as raw bytes.
void PrintTo(const SlideLoss& loss, std::ostream* out) { *out << loss.name; }

class UIManagerSlideLossTest : public UIManagerTest, public ::testing::WithParamInterface<SlideLoss> {};

// The slide's steps run on the tools' host: an inactive manager still finishes it, and a manager or screen gone at
// any step still gives the input back.
TEST_P(UIManagerSlideLossTest, ASlideInEndsWithTheInputBack) {
    const SlideLoss& loss = GetParam();
    ui->SlideIn(*settings);
    RunFor(loss.after);
    // Makes sure the loss really falls inside the slide; if input were already back, the final
    // check would prove nothing.
    ASSERT_FALSE(dispatcher_->enabled);
    switch (loss.kind) {
        case SlideLoss::Kind::ManagerInactive: ui->object().SetActive(false); break;
        case SlideLoss::Kind::ManagerGone: engine_->Destroy(ui->object()); break;
        case SlideLoss::Kind::ScreenGone: engine_->Destroy(settings->object()); break;
    }
    Settle();
    EXPECT_TRUE(dispatcher_->enabled);
    // Only here do both the manager and the screen still exist. In the other cases one of the two
    // pointers refers to a destroyed object and must not be used.
    if (loss.kind == SlideLoss::Kind::ManagerInactive) {
        EXPECT_EQ(ui->currentScreen, settings);
        EXPECT_FALSE(settings->enabled());  // frozen in its last pose
        EXPECT_EQ(settings->CurrentStateName(), "In");
    }
    EXPECT_THAT(UiErrors(), IsEmpty());
}

// The last argument turns each name into the end of a test name, so the names must be unique and
// made of letters, digits and underscores only.
INSTANTIATE_TEST_SUITE_P(Losses, UIManagerSlideLossTest,
                         ::testing::Values(SlideLoss{"ManagerInactiveAtOnce", SlideLoss::Kind::ManagerInactive, 0},
                                           SlideLoss{"ManagerGoneBeforeStep2", SlideLoss::Kind::ManagerGone, 0.1},
                                           SlideLoss{"ManagerGoneBeforeStep3", SlideLoss::Kind::ManagerGone, 0.3},
                                           SlideLoss{"ManagerGoneAwaitingTheEnd", SlideLoss::Kind::ManagerGone, 0.45},
                                           SlideLoss{"ScreenGoneBeforeStep2", SlideLoss::Kind::ScreenGone, 0.1},
                                           SlideLoss{"ScreenGoneAwaitingTheEnd", SlideLoss::Kind::ScreenGone, 0.45}),
                         [](const ::testing::TestParamInfo<SlideLoss>& info) { return std::string(info.param.name); });

TEST_F(UIManagerTest, WinAndLosePanelsOpenWithTheShapedMessageOfTheRound) {
    levels->currentLevelIndex = 2;
    levels->OnLevelWin.Raise();
    EXPECT_TRUE(winPanel->activeSelf());
    // The expected text is shaped with the same options the player's text needs: vowel marks left
    // out and 5 written as ٥.
    const engine::ArabicShapeOptions shown{.hideDiacritics = true, .arabicIndicDigits = true};
    EXPECT_EQ(winMessage->text, *engine::ShapeArabic("أَحسنتَ! 5 قطط", shown));
    EXPECT_NE(winMessage->text.find("\u0665"), std::string::npos);  // ٥
    EXPECT_EQ(winMessage->text.find("\u064E"), std::string::npos);  // no fatha
    // Stored in display form, it reads back as the message the player is shown.
    EXPECT_EQ(engine::FormOf(winMessage->text), engine::TextForm::Display);
    // Reading back undoes the shaping only. The vowel marks that were dropped do not return, and
    // the digit stays ٥.
    EXPECT_EQ(engine::DisplayToLogical(winMessage->text), "أحسنت! ٥ قطط");

    levels->OnLevelLose.Raise();
    EXPECT_TRUE(losePanel->activeSelf());
    EXPECT_EQ(loseMessage->text, *engine::ShapeArabic("انتهى الوقت", shown));
}

TEST_F(UIManagerTest, ADestroyedManagerTakesItsRoundHandlersWithIt) {
    // The do-nothing handler and the manager's.
    EXPECT_EQ(levels->OnLevelStart.HandlerCount(), 2u);
    EXPECT_EQ(levels->OnLevelWin.HandlerCount(), 2u);
    EXPECT_EQ(levels->OnLevelLose.HandlerCount(), 2u);
    // Of the two handlers on each event only the manager's goes; the do-nothing one stays. Raising
    // win and lose afterwards must therefore leave both panels closed.
    engine_->Destroy(ui->object());
    Frames(1);
    EXPECT_EQ(UIManager::Instance(*engine_), nullptr);
    EXPECT_EQ(levels->OnLevelStart.HandlerCount(), 1u);
    EXPECT_EQ(levels->OnLevelWin.HandlerCount(), 1u);
    EXPECT_EQ(levels->OnLevelLose.HandlerCount(), 1u);
    levels->currentLevelIndex = 2;
    levels->OnLevelWin.Raise();
    levels->OnLevelLose.Raise();
    EXPECT_FALSE(winPanel->activeSelf());
    EXPECT_FALSE(losePanel->activeSelf());
}

TEST_F(UIManagerTest, ContinueAnnouncesTheRoundsCoinsAndStartsTheNextRound) {
    // 255 is the starting 250 with the win's 5 already in it. The value set next only tells the
    // manager how much to announce, so paying it again would give 260.
    Record().coins = 255;
    ui->SetCoinsAddedValue(5);
    int rounds = 0;
    const engine::Subscription countsStarts = levels->OnLevelStart.Add([&rounds] { ++rounds; });
    ui->OnWinButtonPress();
    EXPECT_EQ(gainedText->text, "5");
    EXPECT_TRUE(coinPanelObject->activeSelf());
    EXPECT_EQ(Record().coins, 255);  // the win itself paid them
    // Just past the 2.33 s after which the next round starts without a tap.
    RunFor(2.4);
    EXPECT_EQ(rounds, 1);
}

// The win has already paid 5, so tripling adds 2 x 5 = 10 and announces the full 15. If a closed
// report came first, its 5 has been announced already, and a later reward announces just the other
// 10.
TEST_F(UIManagerTest, TripleCoinsPaysTwiceMoreForAFinishedVideoAndNothingForAClosedOne) {
    struct Case {
        const char* name;
        std::vector<bool> reports;  // as the advertising network sends them for one video
        int32_t paid;               // on top of the 5 the win added
        std::vector<std::string> announced;
    };
    const Case cases[] = {
        {"finished", {true}, 10, {"15"}},
        {"closed early", {false}, 0, {"5"}},
        {"rewarded, then closed", {true, false}, 10, {"15"}},
        {"closed, then rewarded", {false, true}, 10, {"5", "10"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record().coins = 255;
        ui->SetCoinsAddedValue(5);
        int rounds = 0;
        const engine::Subscription countsStarts = levels->OnLevelStart.Add([&rounds] { ++rounds; });
        std::vector<std::string> announced;
        // One callback stands for one video and takes all its reports, so it has to remember
        // across calls what it has paid and whether the next round is on its way.
        const std::function<void(bool)> report = ui->TripleCoinsCallback();
        for (bool finished : c.reports) {
            report(finished);
            announced.push_back(gainedText->text);
        }
        // The text is read after each report, so a report that announces nothing leaves the old
        // text to be read twice; the repeat is dropped.
        if (c.reports.size() > 1 && announced[0] == announced[1]) announced.pop_back();  // nothing new shown
        EXPECT_EQ(Record().coins, 255 + c.paid);
        EXPECT_EQ(announced, c.announced);
        RunFor(3);
        EXPECT_EQ(rounds, 1);  // one next round, however many reports
    }
    // Paid coins are durable at once.
    saves->SaveData().coins = 255;
    // The 5 coins of the round are still set from the last case, so 255 + 10 = 265 is what the
    // file must hold. No frame runs before the store is opened again, so the save must happen
    // within the call.
    ui->TripleCoinsCallback()(true);
    std::string error;
    auto reopened = engine::PreferenceStore::Open(dir_ / "prefs.sqlite", &error, [](std::string) {});
    ASSERT_NE(reopened, nullptr) << error;
    EXPECT_NE(reopened->GetString(SaveDataManager::kKey).value_or("").find("\"coins\":265"), std::string::npos);
}

TEST_F(UIManagerTest, WithNoVideoReadyTripleCoinsShowsAndStartsNothing) {
    ui->SetCoinsAddedValue(5);
    int rounds = 0;
    const engine::Subscription countsStarts = levels->OnLevelStart.Add([&rounds] { ++rounds; });
    ui->OnMoneyX3Press();
    // Longer than the 2.33 s automatic start, so a round set going by the press would have been
    // counted by now.
    RunFor(3);
    EXPECT_EQ(rounds, 0);
    EXPECT_FALSE(coinPanelObject->activeSelf());
    EXPECT_EQ(Record().coins, 250);
}

TEST_F(UIManagerTest, TheNextRoundStartsSoonAfterATapOrByItselfAfterAbout2_33Seconds) {
    struct Case {
        const char* name;
        double tapAfter;  // < 0: no tap
        double expected;  // seconds after the press
    };
    // A tap 0.1 s after the press starts the round 1.75 s later, at 1.85 s. Without one it starts
    // at 2.33 s.
    for (const Case& c : {Case{"tap", 0.1, 0.1 + 1.75}, Case{"no tap", -1, 2.33}}) {
        SCOPED_TRACE(c.name);
        std::vector<double> starts;
        const engine::Subscription countsStarts = levels->OnLevelStart.Add([&] { starts.push_back(Now()); });
        const double press = Now();
        ui->StartRoutine(ui->ContinueLevelsAfterAnimation());
        bool tapped = false;
        // Runs on to 3 s even after the round has started, so that a second start from the same
        // routine would be caught.
        while (Now() < press + 3) {
            // The tiny allowance absorbs rounding in the summed frame times, which could otherwise
            // delay the tap by a frame.
            if (!tapped && c.tapAfter >= 0 && Now() >= press + c.tapAfter - 1e-9) {
                host_->input().QueuePointer(true);  // seen going down at the next frame's input point
                host_->input().QueuePointer(false);
                tapped = true;
            }
            Frames(1);
        }
        ASSERT_EQ(starts.size(), 1u);
        EXPECT_NEAR(starts[0] - press, c.expected, 2.5 * kFrame);
    }
}

TEST_F(UIManagerTest, TheSponsorRewardPaysEachTimeRefreshesTheHudAndIsSavedAtOnce) {
    ui->OnSponsorGetMoneyButtonPress();
    EXPECT_EQ(Record().coins, 3250);
    EXPECT_EQ(coinsText->text, "3250");
    EXPECT_EQ(gainedText->text, "3000");
    EXPECT_TRUE(coinPanelObject->activeSelf());
    // Pressed again while the coin panel is still showing: the second 3000 is paid as well, from
    // 3250 to 6250.
    ui->OnSponsorGetMoneyButtonPress();
    EXPECT_EQ(Record().coins, 6250);

    // Durable without any quit or focus change: what a fresh store finds on disk.
    std::string error;
    auto reopened = engine::PreferenceStore::Open(dir_ / "prefs.sqlite", &error, [](std::string) {});
    ASSERT_NE(reopened, nullptr) << error;
    const auto text = reopened->GetString(SaveDataManager::kKey);
    ASSERT_TRUE(text);
    EXPECT_NE(text->find("\"coins\":6250"), std::string::npos) << *text;
}

TEST_F(UIManagerTest, ABalanceAtTheTopOfItsRangeStaysThere) {
    // Only 647 below the largest 32-bit value, so the 3000 coins do not fit. The balance must stop
    // at the top and not wrap round to a negative number.
    Record().coins = 2147483000;
    ui->OnSponsorGetMoneyButtonPress();
    EXPECT_EQ(Record().coins, 2147483647);
}

TEST_F(UIManagerTest, TheGiftButtonShowsFromTheFourthRoundStartOn) {
    for (int start = 1; start <= 3; ++start) {
        levels->OnLevelStart.Raise();
        EXPECT_FALSE(giftHolder->activeSelf()) << "round start " << start;
    }
    levels->OnLevelStart.Raise();
    EXPECT_TRUE(giftHolder->activeSelf());
    // Hidden by hand to show that each later round start brings the button back, not just the
    // fourth. The counter ends at 3 + 1 + 1 = 5.
    giftHolder->SetActive(false);
    levels->OnLevelStart.Raise();
    EXPECT_TRUE(giftHolder->activeSelf());
    EXPECT_EQ(ui->levelsLoadedCounter(), 5);
}

TEST_F(UIManagerTest, ReportAndPlayAgainGoToAnalyticsAndTheRoundController) {
    levels->currentLevelIndex = 6;
    // Clears the calls recorded so far, so that the list read below holds only the report.
    doubles_.analytics().TakeCalls();
    ui->OnReportLevelPress();
    const std::vector<nlohmann::json> calls = doubles_.analytics().TakeCalls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].value("id", ""), "Level Reported: 6");

    int rounds = 0;
    const engine::Subscription countsStarts = levels->OnLevelStart.Add([&rounds] { ++rounds; });
    // No frame runs between the press and the check, so the start event must be raised inside the
    // call, without the wait that follows a win.
    ui->OnLoseButtonPress();
    EXPECT_EQ(rounds, 1);  // at once
}

}  // namespace
}  // namespace game::test
