#include "game/ui/UIManager.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/text/ArabicShaper.h"
#include "engine/ui/PointerDispatcher.h"
#include "game/GameServices.h"
#include "game/online/GA_EventsManager.h"
#include "game/puzzle/LevelController.h"
#include "game/save/Coins.h"
#include "game/save/SaveDataManager.h"
#include "game/store/AdvertisementManager.h"
#include "game/store/SpecialOfferManager.h"
#include "game/ui/GainedMoneyCoinTextAnimationPanel.h"
#include "game/ui/GameManager.h"
#include "game/ui/GameTextShaping.h"
#include "tools/events/EventManagerTools.h"
#include "tools/events/Timer_DeltaTimeEventEntry.h"
#include "tools/routines/IEnumeratorTools.h"

namespace game {
namespace {

using CorvelTools::IEnumeratorTools;
using engine::Animator;
using engine::Handle;

constexpr double kSlideStep = 0.2;     // from the call to the history change, and from there to "In"
constexpr double kSlideOutHide = 0.6;  // the slide-out's length and a little more
constexpr float kFadeSeconds = 0.4f;
constexpr double kFadeAfter = 3;       // the first seconds after launch set the mixer at once
constexpr double kContinueAtMost = 0.58;
constexpr double kContinueDelay = 1.75;
constexpr int32_t kSponsorReward = 3000;
constexpr int32_t kGiftButtonFromStart = 4;

// Clamps p to 0..1, so a timer step past its end cannot overshoot b.
float Lerp(float a, float b, float p) {
    p = p < 0 ? 0 : (p > 1 ? 1 : p);
    return a + (b - a) * p;
}

// Null when no SaveDataManager exists; callers must check before reading or flipping a switch.
SaveData* Record(const engine::Engine& engine) {
    SaveDataManager* manager = SaveDataManager::Instance(engine);
    return manager ? &manager->SaveData() : nullptr;
}

void SetText(const Handle<engine::Text>& text, std::string value) {
    if (engine::Text* label = text.Get()) label->text = std::move(value);
}

// The animation has played to its end at least once; a screen that is gone holds nothing up any more.
bool ReachedEnd(const Handle<Animator>& screen) {
    const Animator* animator = screen.Get();
    return !animator || animator->CurrentStateNormalizedTime(0) >= 1;
}

}  // namespace

// Null without a published manager or a pointer dispatcher, so callers must check it.
engine::PointerDispatcher* UIManager::eventSystem(const engine::Engine& engine) {
    const UIManager* manager = Instance(engine);
    return manager ? manager->eventSystem_ : nullptr;
}

void UIManager::OnCreated() { PublishInstance(); }

void UIManager::OnDestroyed() {
    roundEvents_.clear();
    RetractInstance();
}

void UIManager::OnStart() {
    // Kept for the slides, which switch this dispatcher off and on.
    if (const GameServices* services = GameServices::Of(engine())) eventSystem_ = services->pointer();
    if (LevelController* levels = LevelController::Instance(engine())) {
        // The subscriptions end with the manager; the weak hold covers a raise between its destruction and theirs.
        const Handle<UIManager> self = handleAs<UIManager>();
        const auto on = [self](void (UIManager::*handler)()) {
            return [self, handler] {
                if (UIManager* ui = self.Get()) (ui->*handler)();
            };
        };
        // Clearing first keeps a handler from being subscribed twice if this runs again.
        roundEvents_.clear();
        roundEvents_.push_back(levels->OnLevelStart.Add(on(&UIManager::OnLevelLoaded)));
        roundEvents_.push_back(levels->OnLevelWin.Add(on(&UIManager::OnWin)));
        roundEvents_.push_back(levels->OnLevelLose.Add(on(&UIManager::OnLose)));
    } else {
        engine().log().Error("UIManager: there is no LevelController in the scene, so round ends open no panel");
    }
    // These three bring the HUD and mixer in line with the saved record; until then they hold
    // whatever the scene set.
    UpdateUI();
    SetMusic();
    SetSFX();
}

// --- HUD and coins

void UIManager::UpdateUI() {
    const SaveData* record = Record(engine());
    if (!record) {
        engine().log().Error("UIManager: there is no SaveDataManager, so the HUD cannot be refreshed");
        return;
    }
    // The number shown is one past the saved levels: 4 entries show level 5.
    SetText(levelText, std::to_string(record->levelSaveDatas.size() + 1));
    SetText(coinsText, std::to_string(record->coins));
    for (const auto& indicator : soundOffs)
        if (engine::SceneObject* object = indicator.Get()) object->SetActive(!record->sound);
    for (const auto& indicator : musicOffs)
        if (engine::SceneObject* object = indicator.Get()) object->SetActive(!record->music);
}

// Announces a gain without paying it. The panel reads the balance at the end of the frame and
// subtracts the gain, so the coins must be in the record by then.
void UIManager::ShowGainedCoinsPanel(int32_t coins) {
    SetText(gainedMoneyText, std::to_string(coins));
    GainedMoneyCoinTextAnimationPanel* panel = gainedMoneyPanel.Get();
    if (!panel) {
        engine().log().Error("UIManager: gainedMoneyPanel is not set, so a gain of " + std::to_string(coins) +
                             " coins is not shown");
        return;
    }
    panel->object().SetActive(true);
    panel->Show(coins);
}

// Pays and saves but does not refresh the HUD; callers do that through UpdateUI() or the gain
// panel.
void UIManager::GrantCoins(int32_t coins) {
    SaveDataManager* saves = SaveDataManager::Instance(engine());
    if (!saves) {
        engine().log().Error("UIManager: there is no SaveDataManager, so " + std::to_string(coins) +
                             " coins cannot be paid");
        return;
    }
    ChangeCoins(saves->SaveData(), coins);
    // A grant is made durable at once, so a crash never takes back coins the player was shown.
    saves->SaveNow();
}

// --- screens

void UIManager::SlideIn(Animator& screen) { SlideInScreen(screen.handleAs<Animator>()); }
void UIManager::SlideOut(Animator& screen) { SlideOutScreen(screen.handleAs<Animator>()); }

void UIManager::SlideInLastScreen() {
    if (lastScreen_) SlideInScreen(lastScreen_);
}

void UIManager::SlideOutCurrentScreen() {
    if (currentScreen) SlideOutScreen(currentScreen);
}

// Step 1, at once: the screen shows and takes the input; no control takes a tap until it is in.
void UIManager::SlideInScreen(Handle<Animator> screen) {
    Animator& animator = *screen;
    animator.object().SetActive(true);
    if (eventSystem_) eventSystem_->enabled = false;
    animator.SetEnabled(true);
    if (animator.object().name() == kGameScreenName)
        animator.SetBool("IsWideScreen", GameManager::Static(engine()).IsWideScreen);
    const Slide slide{handleAs<UIManager>(), screen, eventSystem_};
    IEnumeratorTools::DelayedCall(engine(), [slide] { EnterScreen(slide); }, engine::ScaledSecondsWait(kSlideStep));
}

// Step 2: the screen becomes the current one, sets the paused flag from its name and starts to come in.
void UIManager::EnterScreen(const Slide& slide) {
    UIManager* ui = slide.ui.Get();
    Animator* shown = slide.screen.Get();
    // Nothing left to slide: give the input back rather than leave every control dead.
    if (!ui || !shown) return GiveInputBack(slide);
    ui->RecordInHistory(slide.screen);
    if (GameManager* game = GameManager::Instance(ui->engine()))
        game->TogglePauseGame(shown->object().name().find("Game") == std::string::npos);
    shown->SetTrigger("In");
    IEnumeratorTools::DelayedCall(ui->engine(), [slide] { AwaitScreenEnd(slide); },
                                  engine::ScaledSecondsWait(kSlideStep));
}

// Step 3: waits, a frame at a time, for the current screen (whichever it is by then) to play to its end.
void UIManager::AwaitScreenEnd(const Slide& slide) {
    UIManager* ui = slide.ui.Get();
    if (!ui) return GiveInputBack(slide);
    IEnumeratorTools::DelayedCall(ui->engine(), [slide] { GiveInputBack(slide); },
                                  engine::UntilWait([manager = slide.ui] {
                                      const UIManager* live = manager.Get();
                                      return !live || ReachedEnd(live->currentScreen);
                                  }));
}

// Step 4: the input comes back and the screen freezes in its last pose.
void UIManager::GiveInputBack(const Slide& slide) {
    if (slide.dispatcher) slide.dispatcher->enabled = true;
    if (Animator* shown = slide.screen.Get()) shown->SetEnabled(false);
}

void UIManager::RecordInHistory(const Handle<Animator>& screen) {
    if (screen == lastScreen_) {
        lastScreen_ = lastBeforeScreen_ ? lastBeforeScreen_ : screen;
    } else {
        const Handle<Animator>& shownBefore = currentScreen ? currentScreen : screen;
        lastBeforeScreen_ = lastScreen_ ? lastScreen_ : shownBefore;
        lastScreen_ = currentScreen ? currentScreen : screen;
    }
    currentScreen = screen;
}

void UIManager::SlideOutScreen(Handle<Animator> screen) {
    screen->SetEnabled(true);
    screen->SetTrigger("Out");
    IEnumeratorTools::DelayedCall(
        engine(), [screen] { if (Animator* animator = screen.Get()) animator->object().SetActive(false); },
        engine::ScaledSecondsWait(kSlideOutHide));
}

// Clears triggers set but not yet consumed, so that a slide requested earlier does not start after
// the back key has acted. GameManager calls this before running the button's listeners, which may
// set new triggers.
void UIManager::ResetTriggerAnimations() {
    for (const Handle<Animator>& screen : {currentScreen, lastScreen_, lastBeforeScreen_}) {
        Animator* animator = screen.Get();
        if (!animator) continue;  // the history is not that deep yet
        animator->ResetTrigger("In");
        animator->ResetTrigger("Out");
    }
}

// --- round ends

namespace {

// The shaped message of the round being played, or "" with a line on the log when there is none to show.
std::string RoundMessage(engine::Engine& engine, std::string Level::*message) {
    const LevelController* levels = LevelController::Instance(engine);
    const Level* level = levels ? levels->CurrentLevel() : nullptr;
    if (!level) {
        engine.log().Error("UIManager: no puzzle is being played, so its panel shows no message");
        return {};
    }
    std::string error;
    // The member pointer picks the winning or losing text, so both panels share one path for
    // shaping and errors.
    std::optional<std::string> shaped = engine::ShapeArabic(level->*message, kGameTextShaping, &error);
    if (!shaped) {
        engine.log().Error("UIManager: the message of puzzle " + std::to_string(levels->currentLevelIndex) +
                           " is not shown: " + error);
        return {};
    }
    return *std::move(shaped);
}

}  // namespace

// The text is written before the panel opens. When no message can be shown the label gets "",
// which also clears the text of an earlier round.
void UIManager::OnWin() {
    SetText(winMessageText, RoundMessage(engine(), &Level::correctMessage));
    if (engine::SceneObject* panel = winPanel.Get()) panel->SetActive(true);
}

void UIManager::OnLose() {
    SetText(loseMessageText, RoundMessage(engine(), &Level::wrongMessage));
    if (engine::SceneObject* panel = losePanel.Get()) panel->SetActive(true);
}

void UIManager::OnLevelLoaded() {
    // Stops at the maximum instead of overflowing; only reaching 4 matters, so the exact count
    // beyond it is not needed.
    if (levelsLoadedCounter_ < std::numeric_limits<int32_t>::max()) ++levelsLoadedCounter_;
    if (levelsLoadedCounter_ < kGiftButtonFromStart) return;
    SpecialOfferManager* offer = SpecialOfferManager::Instance(engine());
    if (!offer) return;
    const engine::SceneObject* holder = offer->panel.Get();
    // The gift button is offered only while the offer's panel exists and is itself inactive, so an
    // open offer is not given a second prompt.
    if (holder && !holder->activeSelf()) offer->ShowGiftButton();
}

// Announces the win's coins and moves on; nothing is paid here.
void UIManager::OnWinButtonPress() {
    ShowGainedCoinsPanel(addedCoinsValue_);
    StartRoutine(ContinueLevelsAfterAnimation());
}

void UIManager::OnMoneyX3Press() { AdvertisementManager::ShowVideo(engine(), TripleCoinsCallback()); }

std::function<void(bool)> UIManager::TripleCoinsCallback() {
    // An advertising network may report one video twice (closed, and rewarded, in either order). The first report
    // settles the press: it announces, and it starts the next round. A reward that arrives after the close is still
    // paid and announced, but starts no second round; anything after the reward is ignored.
    enum class Settled { No, Closed, Rewarded };
    // Shared, because a std::function may be copied and each copy must see the same settled state.
    auto settled = std::make_shared<Settled>(Settled::No);
    return [self = handleAs<UIManager>(), settled](bool finished) {
        UIManager* ui = self.Get();
        if (!ui || *settled == Settled::Rewarded || (*settled == Settled::Closed && !finished)) return;
        const int32_t added = ui->addedCoinsValue_;
        const bool first = *settled == Settled::No;
        // The announcement counts the win's own share, the payment does not. With 50 added, a
        // reward reported first pays 100 and announces 150; after a close that announced 50, it
        // pays 100 and announces 100.
        if (finished) {
            ui->GrantCoins(2 * added);
            ui->ShowGainedCoinsPanel(first ? 3 * added : 2 * added);
            *settled = Settled::Rewarded;
        } else {
            ui->ShowGainedCoinsPanel(added);
            *settled = Settled::Closed;
        }
        // The flag was taken before the state changed, so a reward following a close does not
        // start the routine again.
        if (first) ui->StartRoutine(ui->ContinueLevelsAfterAnimation());
    };
}

void UIManager::OnReportLevelPress() {
    if (const LevelController* levels = LevelController::Instance(engine()))
        GA_EventsManager::ReportLevel(engine(), levels->currentLevelIndex);
}

// Starts play at once, without the pause that follows a win, as there are no coins to count.
void UIManager::OnLoseButtonPress() {
    if (LevelController* levels = LevelController::Instance(engine())) levels->PlayGame();
}

void UIManager::OnSponsorGetMoneyButtonPress() {
    GrantCoins(kSponsorReward);
    // Shows the new balance; at the end of the frame the gain panel sets its own display back by
    // 3000 and later counts it up.
    UpdateUI();
    ShowGainedCoinsPanel(kSponsorReward);
}

// Waits for a tap or until just over 0.58 s have passed, then 1.75 s more, then starts the next
// round. A tap at 0.1 s starts it at about 1.85 s, no tap at about 2.33 s; the tap shortens only
// the first wait.
engine::Routine UIManager::ContinueLevelsAfterAnimation() {
    const double t0 = engine().clock().time;
    const Handle<GameServices> services = [this] {
        GameServices* found = GameServices::Of(engine());
        return found ? found->handleAs<GameServices>() : Handle<GameServices>();
    }();
    // Named rather than awaited as a temporary: g++ 12 can destroy a co_await operand's temporaries twice.
    const engine::UntilWait animationOrTap([this, t0, services] {
        if (engine().clock().time > t0 + kContinueAtMost) return true;
        const GameServices* input = services.Get();
        return input && input->input().pointerWentDown();
    });
    co_await animationOrTap;
    co_await engine::ScaledSecondsWait(kContinueDelay);
    if (LevelController* levels = LevelController::Instance(engine())) levels->PlayGame();
}

// --- sound switches

void UIManager::ToggleMusic() {
    // Flipped before the two calls below, which both read the record; the change is not saved to
    // storage here.
    if (SaveData* record = Record(engine())) record->music = !record->music;
    UpdateUI();
    SetMusic();
}

void UIManager::ToggleSFX() {
    if (SaveData* record = Record(engine())) record->sound = !record->sound;
    UpdateUI();
    SetSFX();
}

void UIManager::SetMusic() { ApplySwitch("Music Volume", &SaveData::music); }
void UIManager::SetSFX() { ApplySwitch("SFX Volume", &SaveData::sound); }

// The parameter and the flag must belong together: the flag picks the record's switch, the
// parameter the mixer value it drives. On means 0 dB, off means kMutedDecibels.
void UIManager::ApplySwitch(std::string_view parameter, bool SaveData::*flag) {
    if (!audioMixer) {
        engine().log().Error("UIManager: audioMixer is not set, so \"" + std::string(parameter) + "\" stays as it is");
        return;
    }
    if (engine().clock().time > kFadeAfter) {
        auto fade = std::make_shared<CorvelTools::Timer_DeltaTimeEventEntry>();
        fade->duration = kFadeSeconds;
        // The switch is read afresh at every step, so two quick flips both end on the latest one.
        fade->methodToCall = [mixer = audioMixer, name = std::string(parameter), flag](float p) {
            engine::AudioMixer* target = mixer.Get();
            const SaveData* record = target ? Record(target->engine()) : nullptr;
            if (!target || !record) return;
            // Each direction runs between fixed ends, not from the mixer's present value: at p =
            // 0.25, on gives 0.75 x kMutedDecibels and off gives 0.25 x kMutedDecibels.
            target->SetFloat(name, record->*flag ? Lerp(kMutedDecibels, 0, p) : Lerp(0, kMutedDecibels, p));
        };
        CorvelTools::EventManagerTools::StartEvent(engine(), std::move(fade));
        return;
    }
    // Early after launch there is no fade, so a player who muted the sound does not hear it fade
    // away at startup.
    const SaveData* record = Record(engine());
    if (!record) return;
    audioMixer->SetFloat(parameter, record->*flag ? 0 : kMutedDecibels);
}

void UIManager::Register(engine::Registry& registry) {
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
}

}  // namespace game
