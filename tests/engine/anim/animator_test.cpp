/*
 * Plays animators in an engine and checks state, time, pose and events after counted steps. A test
 * hangs a controller on an object, sets triggers or booleans, then lets time pass, either with
 * Frames, which runs whole engine frames, or with Advance, which steps a single animator by a
 * chosen time. Setting a parameter changes no state by itself: the next step reads it, takes the
 * transition and already counts its time in the new state. Problems go to the captured log, so
 * several tests end by asserting that it holds no errors.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/ui/CanvasGroup.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace engine::test {
namespace {

// Same length as the default step of Frames; the expected times below are counted in it, so the
// two must change together.
constexpr double kFrame = 1.0 / 60;

using AnimatorTest = AnimFixture;

TEST_F(AnimatorTest, ScreenSlidesInOnItsTriggerAndReachesTheEndAfterFourTenths) {
    SceneObject& screen = engine.CreateObject("Screen");
    auto& group = screen.AddComponent<CanvasGroup>();
    Animator& animator = AnimatorOn(screen, Authored("screen"));
    Frames(3);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_EQ(screen.position, Vec3{}) << "an idle screen stays where the layout put it";
    EXPECT_EQ(group.alpha(), 1);

    animator.SetTrigger("In");
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "In");
    EXPECT_FALSE(animator.IsTriggerSet("In")) << "the transition consumed its trigger";
    EXPECT_GT(screen.position.x, 0) << "it comes in from the right";
    // At a constant speed the first of the 24 frames would cover 240 / 24 = 10 units and leave the
    // screen at 230. Being below that already shows the easing.
    EXPECT_LT(screen.position.x, 240 - 240 * (kFrame / 0.4)) << "eased: it moves fastest as it starts";
    EXPECT_GT(group.alpha(), 0);
    EXPECT_LT(group.alpha(), 1) << "and fades in";

    Frames(22);  // 23 frames into the state
    EXPECT_LT(animator.CurrentStateNormalizedTime(), 1.0f);
    Frames(1);   // 24 frames of 1/60 s make 0.4 s
    EXPECT_GE(animator.CurrentStateNormalizedTime(), 1.0f);
    EXPECT_EQ(screen.position.x, 0);
    EXPECT_EQ(group.alpha(), 1);

    // 54 frames in all are 0.9 s, or 2.25 times the 0.4 s length. The pose is held at the last key
    // while the time runs on.
    Frames(30);
    EXPECT_EQ(animator.CurrentStateName(), "In") << "a slide-in holds its last pose";
    EXPECT_GT(animator.CurrentStateNormalizedTime(), 1.5f) << "normalized time goes on past 1";
    EXPECT_EQ(screen.position.x, 0);

    animator.SetTrigger("Out");
    Frames(24);
    EXPECT_EQ(animator.CurrentStateName(), "Out");
    EXPECT_EQ(screen.position.x, -200);
    EXPECT_EQ(group.alpha(), 0);
    EXPECT_EQ(ErrorLines(), "");
}

TEST_F(AnimatorTest, TheWideScreenBooleanPicksTheWideSlide) {
    SceneObject& screen = engine.CreateObject("Gameplay");
    Animator& animator = AnimatorOn(screen, Authored("screen"));
    ASSERT_TRUE(animator.SetBool("IsWideScreen", true));
    animator.SetTrigger("In");
    Frames(30);
    EXPECT_EQ(animator.CurrentStateName(), "InWide");
    EXPECT_FLOAT_EQ(screen.scale.x, 0.9f);
    EXPECT_EQ(screen.scale.z, 1) << "two-component keys leave z alone";

    // A boolean keeps its value until it is set again, unlike a trigger, so it has to be cleared
    // by hand before the narrow slide can be chosen.
    animator.SetBool("IsWideScreen", false);
    animator.SetTrigger("In");
    Frames(30);
    EXPECT_EQ(animator.CurrentStateName(), "In");
    EXPECT_FLOAT_EQ(screen.scale.x, 1);
}

TEST_F(AnimatorTest, ATriggerIsConsumedOnceAndWaitsWhileNoTransitionTakesIt) {
    // A has no exit time, so only Go and Ready together lead out of it, while B leaves by time
    // alone, halfway through its 1 s.
    auto controller = Controller(R"({
        "parameters": [{"name": "Go", "type": "trigger"}, {"name": "Ready", "type": "bool"}],
        "states": [{"name": "A"}, {"name": "B", "duration": 1}],
        "transitions": [{"from": "A", "to": "B", "conditions": [{"parameter": "Go"}, {"parameter": "Ready", "equals": true}]},
                        {"from": "B", "to": "A", "exitTime": 0.5}]})");
    SceneObject& object = engine.CreateObject("O");
    Animator& animator = AnimatorOn(object, controller);
    animator.SetTrigger("Go");
    Frames(5);
    EXPECT_EQ(animator.CurrentStateName(), "A") << "the boolean does not hold yet";
    EXPECT_TRUE(animator.IsTriggerSet("Go")) << "an unused trigger stays pending";
    EXPECT_EQ(animator.ParametersJson(), (nlohmann::json{{"Go", true}, {"Ready", false}}));

    animator.SetBool("Ready", true);
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "B");
    EXPECT_FALSE(animator.IsTriggerSet("Go"));
    // The exit comes after about 30 frames, which leaves some ten frames in A. Ready is still
    // true, so a Go that had not been used up would take the animator back to B and the check
    // below would fail.
    Frames(40);  // B's exit time (0.5) passes: back to A, and the spent trigger does not send it to B again
    EXPECT_EQ(animator.CurrentStateName(), "A");

    animator.SetTrigger("Go");
    animator.ResetTrigger("Go");
    Frames(2);
    EXPECT_EQ(animator.CurrentStateName(), "A") << "a reset trigger fires nothing";
}

TEST_F(AnimatorTest, BounceReturnsToRestByExitTimeAndRestartsWhenTriggeredAgain) {
    SceneObject& key = engine.CreateObject("Key");
    Animator& animator = AnimatorOn(key, Authored("bounce"));
    animator.SetTrigger("Bounce");
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Bounce");
    Frames(6);  // 0.1166 s: growing
    EXPECT_GT(key.scale.x, 1.1f);
    animator.SetTrigger("Bounce");
    Frames(1);
    EXPECT_NEAR(animator.CurrentStateTime(), kFrame, 1e-9) << "a bounce during a bounce starts it again";

    Frames(17);  // 0.3 s into the second bounce: at rest size, still in the state
    EXPECT_EQ(animator.CurrentStateName(), "Bounce");
    EXPECT_FLOAT_EQ(key.scale.x, 1);
    // 18 frames, the restart included, made 0.3 s. The state is left on the 19th, so the rest pose
    // has been written before Idle takes over.
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(key.scale.x, 1);
}

TEST_F(AnimatorTest, HelpingHandFollowsItsBooleanAndLoops) {
    SceneObject& holder = engine.CreateObject("HelpingHand");
    // The animator sits on the parent, not on the hand: it switches the hand's active flag, and an
    // animator on an inactive object is frozen, so it could not show itself again. The child's
    // name matters, as the controller's tracks look it up.
    SceneObject& hand = engine.CreateObject("Hand", &holder);
    Animator& animator = AnimatorOn(holder, Authored("helping_hand"));
    Frames(1);
    EXPECT_FALSE(hand.activeSelf());

    animator.SetBool("Show", true);
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Shown");
    EXPECT_TRUE(hand.activeSelf());
    // The frame before and these 89 make 90, or 1.5 s. Normalized time counts whole passes too, so
    // a loop reads 1.5 here and does not wrap to 0.5.
    Frames(89);  // 1.5 s into a 1 s loop: the middle of the second tap, reaching up to the target
    EXPECT_NEAR(hand.position.y, -26, 0.01);
    EXPECT_NEAR(animator.CurrentStateNormalizedTime(), 1.5f, 1e-4);

    animator.SetBool("Show", false);
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Hidden");
    EXPECT_FALSE(hand.activeSelf());
    EXPECT_EQ(ErrorLines(), "");
}

TEST_F(AnimatorTest, ADisabledAnimatorIsFrozenAndCarriesOnWhenEnabled) {
    SceneObject& screen = engine.CreateObject("Screen");
    Animator& animator = AnimatorOn(screen, Authored("screen"));
    animator.SetTrigger("In");
    Frames(12);
    const Vec3 pose = screen.position;
    const double time = animator.CurrentStateTime();

    animator.SetEnabled(false);
    animator.SetTrigger("Out");
    Frames(60);
    EXPECT_EQ(animator.CurrentStateName(), "In") << "no transitions while disabled";
    EXPECT_EQ(animator.CurrentStateTime(), time) << "no time while disabled";
    EXPECT_EQ(screen.position, pose) << "the pose stays as it was";

    // The object is switched off before the animator is switched on, so at no point do both allow
    // it to run, and the frames below test the inactive object alone.
    screen.SetActive(false);
    animator.SetEnabled(true);
    Frames(10);
    EXPECT_EQ(animator.CurrentStateTime(), time) << "an animator on an inactive object is frozen too";

    screen.SetActive(true);
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Out") << "the pending trigger fires once it runs again";
}

// A popup's entrance: with restartOnActivate the default state starts over each time the object is shown, its first
// pose already in place before any frame runs; the parameters go back to their defaults.
TEST_F(AnimatorTest, RestartOnActivatePlaysTheEntranceEachTimeTheObjectIsShown) {
    auto controller = Controller(R"({
        "parameters": [{"name": "Flag", "type": "bool"}],
        "states": [{"name": "Pop", "duration": 0.5, "tracks": [
          {"property": "scale", "keys": [{"time": 0, "value": [0.5, 0.5]}, {"time": 0.5, "value": [1, 1]}]}]},
                   {"name": "Other"}],
        "transitions": [{"from": "Pop", "to": "Other", "conditions": [{"parameter": "Flag", "equals": true}]}]})");
    SceneObject& popup = engine.CreateObject("Popup");
    Animator& animator = AnimatorOn(popup, controller);
    animator.restartOnActivate = true;
    Frames(60);
    EXPECT_FLOAT_EQ(popup.scale.x, 1);
    // Other has no way back and no tracks, so the return to Pop and its small scale below can come
    // only from the activation.
    animator.SetBool("Flag", true);
    Frames(1);
    EXPECT_EQ(animator.CurrentStateName(), "Other");

    popup.SetActive(false);
    popup.SetActive(true);
    EXPECT_EQ(animator.CurrentStateName(), "Pop");
    // Were Flag still true, the next frame would leave Pop for Other and cut the entrance off.
    EXPECT_FALSE(animator.GetBool("Flag"));
    EXPECT_FLOAT_EQ(popup.scale.x, 0.5f) << "the first pose is written as the object is shown";
    Frames(15);
    EXPECT_NEAR(popup.scale.x, 0.75f, 1e-4);

    // Without the flag it carries on from its frozen pose.
    animator.restartOnActivate = false;
    popup.SetActive(false);
    popup.SetActive(true);
    EXPECT_NEAR(animator.CurrentStateTime(), 0.25, 1e-9);
    EXPECT_EQ(ErrorLines(), "");
}

// Starts its series over each time it becomes active, as a sound that rises in pitch with each play does.
class SeriesProbe : public Component {
public:
    static constexpr std::string_view kTypeName = "SeriesProbe";
    int position = 0;        // 0 until it first becomes active
    std::vector<int> heard;  // the position each call found

    // Notes the position and then moves on, so the first call after an activation records 1 and
    // the next 2. A call that comes before the first activation records 0.
    void Hit() { heard.push_back(position++); }

protected:
    void OnActivated() override { position = 1; }
};

// An entrance's event at time 0 calls the other components of its object once they have become active themselves,
// whether the scene lists them before or after the animator, and also when the object comes with a new scene.
TEST_F(AnimatorTest, AnEntranceEventFindsTheComponentsBesideItActive) {
    // Must come before the controller is built, because direct calls are checked against the
    // registry while the JSON is read.
    registry.Add<SeriesProbe>().Operation("Hit", &SeriesProbe::Hit);
    auto controller = Controller(R"({"states": [{"name": "Open", "duration": 0.5, "events": [
        {"time": 0, "component": "SeriesProbe", "method": "Hit"}]}]})");
    for (const bool animatorFirst : {true, false}) {
        SCOPED_TRACE(animatorFirst ? "animator listed first" : "animator listed last");
        SceneObject& popup = engine.CreateObject("Popup");
        popup.SetActive(false);
        SeriesProbe* probe = animatorFirst ? nullptr : &popup.AddComponent<SeriesProbe>();
        Animator& animator = popup.AddComponent<Animator>();
        animator.restartOnActivate = true;
        animator.SetController(controller);
        if (!probe) probe = &popup.AddComponent<SeriesProbe>();

        popup.SetActive(true);
        EXPECT_EQ(probe->heard, std::vector<int>({1})) << "the series had started when the entrance called it";
        // These calls raise the position to 7, so a series that was not started over would report
        // 7 at the next opening and not 1.
        for (int i = 0; i < 5; ++i) probe->Hit();
        popup.SetActive(false);
        popup.SetActive(true);
        EXPECT_EQ(probe->heard.back(), 1) << "and starts over at every opening";
    }

    // Here the animator has its controller before the probe exists, so an entrance played at once
    // would find no SeriesProbe to call. The single recorded 1 shows that it waited until the
    // object was whole, and that the end of the batch did not play it twice.
    engine.BeginBatch();
    SceneObject& loaded = engine.CreateObject("Loaded");
    Animator& animator = loaded.AddComponent<Animator>();
    animator.restartOnActivate = true;
    animator.SetController(controller);
    SeriesProbe& probe = loaded.AddComponent<SeriesProbe>();
    engine.EndBatch();
    EXPECT_EQ(probe.heard, std::vector<int>({1}));
    EXPECT_EQ(ErrorLines(), "");
}

// Events fire once per pass through their time, whatever the frame length.
TEST_F(AnimatorTest, EventsFireOncePerPassAlsoWhenAFrameJumpsOverThem) {
    auto controller = Controller(R"({
        "parameters": [{"name": "Go", "type": "trigger"}],
        "states": [{"name": "Once", "duration": 0.5, "events": [
                      {"time": 0, "component": "AnimProbe", "method": "Add", "args": [100]},
                      {"time": 0.25, "component": "AnimProbe", "method": "Hit"}]},
                   {"name": "Loop", "duration": 0.2, "loop": true, "events": [
                      {"time": 0.1, "component": "AnimProbe", "method": "Hit"}]}],
        "transitions": [{"from": "any", "to": "Loop", "conditions": [{"parameter": "Go"}]}]})");
    struct Case {
        const char* name;
        double dt;
        int frames;
        int hits;
    };
    // The last case lands on 0.25 with its first step and starts the second from there, so an
    // event counted at both ends of a step would fire twice. The middle one crosses both events
    // and the end of the state in a single step.
    const Case cases[] = {
        {"small frames", kFrame, 30, 1},
        {"one frame past the end", 2.0, 1, 1},
        {"exactly on the event", 0.25, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject& object = engine.CreateObject(c.name);
        AnimProbe& probe = object.AddComponent<AnimProbe>();
        Animator& animator = AnimatorOn(object, controller);
        for (int i = 0; i < c.frames; ++i) animator.Advance(c.dt);
        EXPECT_EQ(probe.hits, c.hits);
        EXPECT_EQ(probe.sum, 100) << "an event at time 0 fires on entry, once";
    }

    SceneObject& looping = engine.CreateObject("Looping");
    AnimProbe& probe = looping.AddComponent<AnimProbe>();
    Animator& animator = AnimatorOn(looping, controller);
    animator.SetTrigger("Go");
    // The event is due at 0.1, 0.3, 0.5, 0.7 and 0.9 s, one in each of the five passes.
    for (int i = 0; i < 60; ++i) animator.Advance(kFrame);  // 1 s of a 0.2 s loop
    EXPECT_EQ(probe.hits, 5);
    // From 1.0 to 1.45 s the event is due at 1.1 and 1.3; the one at 1.5 is not reached.
    animator.Advance(0.45);  // jumps over two passes' events
    EXPECT_EQ(probe.hits, 7);
    // The step covers 500 passes, of which at most kMaxPassesPerFrame are replayed. It ends at
    // 101.45 s, 0.05 s into a pass and so before that pass's event, which is why one hit fewer is
    // accepted.
    animator.Advance(100);   // a long stall replays only the last few passes (the final one may stop short of 0.1)
    EXPECT_LE(probe.hits - 7, Animator::kMaxPassesPerFrame);
    EXPECT_GE(probe.hits - 7, Animator::kMaxPassesPerFrame - 1);
    EXPECT_EQ(ErrorLines(), "");
}

TEST_F(AnimatorTest, PlayingTheStateAgainRunsItsEventAgain) {
    SceneObject& panel = engine.CreateObject("Panel");
    engine.CreateObject("Coin", &panel);
    panel.AddComponent<CanvasGroup>();
    AnimProbe& probe = panel.AddComponent<AnimProbe>();
    Animator& animator = AnimatorOn(panel, Authored("coin_panel"));
    // Shown is only a name in the controller file; a binding with the same name gives it something
    // to call. It is added before the first frame, so the first pass already finds it.
    BoundCall call;
    call.target = probe.handle();
    call.label = "AnimProbe.Hit";
    call.event = "Shown";
    // The pointer is taken back to Component first and then down to the probe; a direct cast from
    // void would be right only if both had the same address.
    call.call = [](void* self, nlohmann::json*, std::string*) {
        static_cast<AnimProbe*>(static_cast<Component*>(self))->Hit();
        return true;
    };
    animator.AddEventBinding(call);

    Frames(1);
    EXPECT_GT(panel.GetComponent<CanvasGroup>()->alpha(), static_cast<float>(kFrame / 0.2))
        << "opacity drives the canvas group, eased out";
    EXPECT_LT(panel.GetComponent<CanvasGroup>()->alpha(), 1);
    Frames(40);
    EXPECT_EQ(probe.hits, 1);
    EXPECT_FLOAT_EQ(panel.GetComponent<CanvasGroup>()->alpha(), 1);

    panel.SetActive(false);
    panel.SetActive(true);
    Frames(40);
    EXPECT_EQ(probe.hits, 1) << "showing the panel again does not replay a finished state by itself";
    // Play without a name starts the state over, which hiding and showing the panel did not, so
    // its event is due a second time.
    ASSERT_TRUE(animator.Play());
    Frames(40);
    EXPECT_EQ(probe.hits, 2);
    EXPECT_EQ(ErrorLines(), "");
}

TEST_F(AnimatorTest, AnEventThatDisablesItsAnimatorEndsTheStep) {
    auto controller = Controller(R"({
        "states": [{"name": "S", "duration": 1, "events": [
            {"time": 0.5, "component": "AnimProbe", "method": "Hit"},
            {"time": 0.5, "component": "AnimProbe", "method": "Add", "args": [1]}],
          "tracks": [{"property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [100, 0]}]}]}]})");
    SceneObject& object = engine.CreateObject("O");
    AnimProbe& probe = object.AddComponent<AnimProbe>();
    Animator& animator = AnimatorOn(object, controller);
    probe.disableOnHit = animator.handleAs<Animator>();
    animator.Advance(0.25);
    // This step would end at 0.75 s with x = 75. Both events lie at 0.5 s and run in the order
    // listed, so Hit disables the animator first, Add is not called, and x stays at the 25 written
    // by the step before.
    animator.Advance(0.5);
    EXPECT_EQ(probe.hits, 1);
    EXPECT_EQ(probe.sum, 0) << "the events after the disabling call wait";
    EXPECT_FLOAT_EQ(object.position.x, 25) << "a stopped animator writes no pose";
}

TEST_F(AnimatorTest, UnknownNamesAndMissingTargetsAreReportedAndChangeNothing) {
    SceneObject& holder = engine.CreateObject("NoHand");  // helping_hand.json wants a child named Hand
    Animator& animator = AnimatorOn(holder, Authored("helping_hand"));
    EXPECT_FALSE(animator.SetTrigger("Show")) << "Show is a boolean, not a trigger";
    EXPECT_FALSE(animator.SetBool("Shw", true));
    EXPECT_FALSE(animator.Play("Nowhere"));
    EXPECT_EQ(animator.CurrentStateName(), "Hidden");
    Frames(1);
    const std::string errors = ErrorLines();
    EXPECT_NE(errors.find("no trigger parameter \"Show\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("no boolean parameter \"Shw\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("no state \"Nowhere\""), std::string::npos) << errors;
    EXPECT_NE(errors.find("/NoHand (assets/animators/helping_hand.json): states[0].tracks[0]: no child \"Hand\""),
              std::string::npos)
        << errors;

    // A direct call whose component is not on the animator's object is named when the animator binds.
    auto controller = Controller(R"({"states": [{"name": "S", "events": [{"time": 0, "component": "AnimProbe", "method": "Hit"}]}]})");
    SceneObject& bare = engine.CreateObject("Bare");
    Animator& other = AnimatorOn(bare, controller);
    other.Advance(0.1);
    EXPECT_NE(ErrorLines().find("states[0].events[0]: /Bare has no AnimProbe for AnimProbe.Hit"), std::string::npos);

    // A named event that nothing is bound to is worth a line: the count of the coin panel would never start.
    SceneObject& panel = engine.CreateObject("Panel");
    engine.CreateObject("Coin", &panel);
    panel.AddComponent<CanvasGroup>();
    AnimatorOn(panel, Authored("coin_panel")).Advance(0.1);
    // The whole log is taken here, since ErrorLines would drop the Info lines. The errors above
    // were taken already, so these two lines come from the coin panel alone.
    const std::vector<LogLine> lines = engine.log().TakeCaptured();
    ASSERT_EQ(lines.size(), 2u);  // once per name, however often it comes
    for (const LogLine& line : lines) EXPECT_EQ(line.level, LogLevel::Info);
    EXPECT_EQ(lines[0].text,
              "Animator on /Panel (assets/animators/coin_panel.json): animation event \"Clink\" has nothing bound to it");
    EXPECT_EQ(lines[1].text,
              "Animator on /Panel (assets/animators/coin_panel.json): animation event \"Shown\" has nothing bound to it");
}

}  // namespace
}  // namespace engine::test
