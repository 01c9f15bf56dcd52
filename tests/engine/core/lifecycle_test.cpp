#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "tests/support/Recorder.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr double kFrame = 1.0 / 50;  // one fixed step per frame

TEST(Lifecycle, NotificationsFollowTheFrameOrder) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    SceneObject& object = engine.CreateObject("A");
    object.AddComponent<Recorder>(journal, "a");
    EXPECT_THAT(journal.Take(), ElementsAre("a.created", "a.active"));

    engine.RunFrame(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("a.start", "a.fixed", "a.frame", "a.late"));
    engine.RunFrame(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("a.fixed", "a.frame", "a.late"));

    // These three are reported at once, with no frame in between.
    engine.SetFocus(false);
    engine.SetPause(true);
    engine.Quit();
    EXPECT_THAT(journal.Take(), ElementsAre("a.blur", "a.pause", "a.quit"));
}

TEST(Lifecycle, InactiveObjectsWaitForTheirCreation) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    SceneObject& parent = engine.CreateObject("Parent");
    // The child is created under a parent that is already off, so its component gets nothing, not
    // even its creation, until the parent is switched on.
    parent.SetActive(false);
    SceneObject& child = engine.CreateObject("Child", &parent);
    child.AddComponent<Recorder>(journal, "c");
    EXPECT_FALSE(child.activeInHierarchy());
    engine.RunFrame(kFrame);
    EXPECT_THAT(journal.Take(), IsEmpty());

    parent.SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("c.created", "c.active"));
    engine.RunFrame(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("c.start", "c.fixed", "c.frame", "c.late"));

    parent.SetActive(false);
    EXPECT_THAT(journal.Take(), ElementsAre("c.inactive"));
    engine.RunFrame(kFrame);
    EXPECT_THAT(journal.Take(), IsEmpty());
    parent.SetActive(true);
    // No "c.created" the second time.
    EXPECT_THAT(journal.Take(), ElementsAre("c.active"));  // created and started once only
}

TEST(Lifecycle, DisabledComponentsGetNoFrames) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    auto& rec = engine.CreateObject("A").AddComponent<Recorder>(journal, "a");
    rec.SetEnabled(false);
    // Drops what adding and disabling reported, so that the next check sees the frame alone.
    journal.Take();
    engine.RunFrame(kFrame);
    EXPECT_THAT(journal.Take(), IsEmpty());
    rec.SetEnabled(true);
    engine.RunFrame(kFrame);
    // Start was held back while the component was disabled, so it comes in the first frame after
    // enabling.
    EXPECT_THAT(journal.Take(), ElementsAre("a.active", "a.start", "a.fixed", "a.frame", "a.late"));
}

TEST(Lifecycle, DestructionIsDeferredToTheEndOfTheFrame) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    SceneObject& a = engine.CreateObject("A");
    auto& rec = a.AddComponent<Recorder>(journal, "a");
    engine.CreateObject("Child", &a).AddComponent<Recorder>(journal, "child");
    Handle<SceneObject> handle = a.handle();
    Handle<Recorder> component = rec.handleAs<Recorder>();
    engine.RunFrame(kFrame);
    journal.Take();

    // The object destroys itself in the middle of the frame pass. The fixed pass is already over,
    // so the child has its "child.fixed", but its frame and both late calls are dropped.
    rec.onFrame = [&] { engine.Destroy(a); };
    engine.RunFrame(kFrame);
    // Objects waiting for destruction get no further updates, not even later in the same frame.
    EXPECT_THAT(journal.Take(), ElementsAre("a.fixed", "child.fixed", "a.frame", "a.inactive", "a.destroyed",
                                            "child.inactive", "child.destroyed"));
    // Handles taken earlier turn empty once the object is gone, so code that keeps a handle can
    // test it, where a plain reference would dangle.
    EXPECT_FALSE(handle);
    EXPECT_FALSE(component);
    EXPECT_EQ(component.Get(), nullptr);
    EXPECT_TRUE(engine.roots().empty());
    EXPECT_TRUE(engine.components().empty());
}

TEST(Lifecycle, ComponentsAddedDuringAFrameStartInTheNext) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    auto& rec = engine.CreateObject("A").AddComponent<Recorder>(journal, "a");
    engine.RunFrame(kFrame);
    journal.Take();
    rec.onFrame = [&] {
        rec.onFrame = nullptr;
        engine.CreateObject("B").AddComponent<Recorder>(journal, "b");
    };
    engine.RunFrame(kFrame);
    // B is created and active at once, inside the frame pass, yet gets no late call in this frame
    // because it has not started.
    EXPECT_THAT(journal.Take(), ElementsAre("a.fixed", "a.frame", "b.created", "b.active", "a.late"));
    engine.RunFrame(kFrame);
    // Starts come before all passes, and each pass goes through both components before the next
    // pass begins.
    EXPECT_THAT(journal.Take(), ElementsAre("b.start", "a.fixed", "b.fixed", "a.frame", "b.frame", "a.late", "b.late"));
}

TEST(Lifecycle, BatchedObjectsAreCreatedAfterTheBatch) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    engine.BeginBatch();
    engine.CreateObject("A").AddComponent<Recorder>(journal, "a");
    engine.CreateObject("B").AddComponent<Recorder>(journal, "b");
    EXPECT_THAT(journal.Take(), IsEmpty());
    engine.EndBatch();
    // Once the batch ends, each object is created and made active before the next one is.
    EXPECT_THAT(journal.Take(), ElementsAre("a.created", "a.active", "b.created", "b.active"));
}

TEST(Lifecycle, SceneLoadsKeepOnlyMarkedObjects) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    int loads = 0;
    // With 2 scenes the valid indices are 0 and 1. The caller gets back a function that builds the
    // scene, or an empty one with the error filled in.
    engine.SetSceneBuilder(2, [&](int index, std::string* error) -> std::function<void(Engine&)> {
        // A negative `loads` is the test's switch for making scene 1 unreadable.
        if (index == 1 && loads < 0) {
            *error = "broken";
            return {};
        }
        // The index is captured by value because the parameter no longer exists when the returned
        // function runs.
        return [&, index](Engine& e) { e.CreateObject("Scene" + std::to_string(index)).AddComponent<Recorder>(journal, "s" + std::to_string(index)); };
    });
    const Subscription counted = engine.sceneLoaded.Add([&](int) { ++loads; });
    ASSERT_TRUE(engine.LoadScene(0));
    SceneObject& kept = engine.CreateObject("Kept");
    kept.AddComponent<Recorder>(journal, "kept");
    kept.KeepAcrossSceneLoads();
    journal.Take();

    ASSERT_TRUE(engine.LoadScene(1));
    // The old scene is destroyed inside LoadScene, before the new one is built and without waiting
    // for a frame. The kept object reports nothing.
    EXPECT_THAT(journal.Take(), ElementsAre("s0.inactive", "s0.destroyed", "s1.created", "s1.active"));
    ASSERT_EQ(engine.roots().size(), 2u);
    EXPECT_EQ(engine.roots()[0]->name(), "Kept");
    EXPECT_EQ(engine.activeScene(), 1);
    EXPECT_EQ(loads, 2);

    std::string error;
    // The engine refuses this index itself; the builder has no such message.
    EXPECT_FALSE(engine.LoadScene(5, &error));
    EXPECT_EQ(error, "no scene has build index 5");
    loads = -1;
    EXPECT_FALSE(engine.LoadScene(1, &error));  // a scene that cannot be read leaves the current one in place
    EXPECT_EQ(engine.roots().size(), 2u);
}

TEST(Lifecycle, FixedStepsFollowScaledTimeWithACap) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    engine.CreateObject("A").AddComponent<Recorder>(journal, "a");
    // A fixed step is 0.02 seconds, so the first frame leaves 0.01 over and the second brings it
    // to one full step.
    engine.RunFrame(0.01);  // half a step
    engine.RunFrame(0.01);  // completes it
    int fixed = 0;
    for (auto& line : journal.Take()) fixed += line == "a.fixed";
    EXPECT_EQ(fixed, 1);

    // Ten seconds would be 500 steps of 0.02 without the cap.
    engine.RunFrame(10.0);  // a long stall runs at most the cap
    fixed = 0;
    for (auto& line : journal.Take()) fixed += line == "a.fixed";
    EXPECT_EQ(fixed, engine.clock().maxFixedStepsPerFrame);

    // With time stopped no fixed step falls due, but the frame still runs: it counts as the
    // fourth, and the unscaled time still shows the real 0.1.
    engine.clock().timeScale = 0;
    engine.RunFrame(0.1);
    fixed = 0;
    for (auto& line : journal.Take()) fixed += line == "a.fixed";
    EXPECT_EQ(fixed, 0);
    EXPECT_DOUBLE_EQ(engine.clock().deltaTime, 0);
    EXPECT_DOUBLE_EQ(engine.clock().unscaledDeltaTime, 0.1);
    EXPECT_EQ(engine.clock().frameCount, 4);
}

TEST(Lifecycle, ReparentingFollowsTheNewParentsActivity) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    SceneObject& off = engine.CreateObject("Off");
    off.SetActive(false);
    SceneObject& a = engine.CreateObject("A");
    a.AddComponent<Recorder>(journal, "a");
    journal.Take();
    a.SetParent(&off);
    // Moving under an inactive parent switches the object off in effect but leaves its own setting
    // on, which is why moving it out again is enough to make it active.
    EXPECT_THAT(journal.Take(), ElementsAre("a.inactive"));
    EXPECT_EQ(a.path(), "/Off/A");
    off.SetParent(&a);  // a cycle is refused
    EXPECT_EQ(off.parent(), nullptr);
    a.SetParent(nullptr);
    EXPECT_THAT(journal.Take(), ElementsAre("a.active"));
}

// A component that acts on the others of its object as it becomes active asks to hear when the activation settles:
// it hears it after everything that activation reaches, whatever the order of the components, and only if it is still
// active then.
TEST(Lifecycle, AnActivationSettlesAfterEverythingItReaches) {
    Journal journal;  // outlives the engine, whose teardown still reports
    Engine engine;
    SceneObject& panel = engine.CreateObject("Panel");
    panel.SetActive(false);
    Recorder& first = panel.AddComponent<Recorder>(journal, "first");
    first.settles = true;
    Recorder& second = panel.AddComponent<Recorder>(journal, "second");
    engine.CreateObject("Child", &panel).AddComponent<Recorder>(journal, "child");

    panel.SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("first.created", "first.active", "second.created", "second.active",
                                            "child.created", "child.active", "first.settled"));
    panel.SetActive(false);
    journal.Take();
    panel.SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("first.active", "second.active", "child.active", "first.settled"));
    first.SetEnabled(false);
    first.SetEnabled(true);
    EXPECT_THAT(journal.Take(), ElementsAre("first.inactive", "first.active", "first.settled"));

    // Turned off again before the activation ends: nothing to hear.
    panel.SetActive(false);
    second.onActivated = [&first] { first.SetEnabled(false); };
    journal.Take();
    panel.SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("first.active", "second.active", "first.inactive", "child.active"));

    // A batch of new objects settles once all of them are active.
    engine.BeginBatch();
    Recorder& early = engine.CreateObject("Early").AddComponent<Recorder>(journal, "early");
    early.settles = true;
    engine.CreateObject("Late").AddComponent<Recorder>(journal, "late");
    engine.EndBatch();
    EXPECT_THAT(journal.Take(), ElementsAre("early.created", "early.active", "late.created", "late.active", "early.settled"));
}

// Has no behaviour of its own; the operation caller in the test raises `calls`.
class Counter : public Component {
public:
    static constexpr std::string_view kTypeName = "Counter";
    int calls = 0;
};

TEST(DelayedCalls, RunByNameAfterTheirDelayAndRepeat) {
    Engine engine;
    std::vector<std::string> called;
    engine.SetOperationCaller([&](Component& c, std::string_view op, std::string* error) {
        if (op != "Tick") {
            *error = "no operation named " + std::string(op);
            return false;
        }
        // The cast holds because every component in this engine is a Counter.
        static_cast<Counter&>(c).calls++;
        return true;
    });
    auto& counter = engine.CreateObject("A").AddComponent<Counter>();
    counter.Invoke("Tick", 0.1);
    // Shares its name with the single call above, and both stay pending side by side.
    counter.InvokeRepeating("Tick", 0.2, 0.1);
    EXPECT_TRUE(counter.IsInvoking("Tick"));
    // The checks fall halfway between two due times, so small rounding errors in adding up 0.05
    // cannot change the count.
    for (int i = 0; i < 5; ++i) engine.RunFrame(0.05);  // t = 0.25: once plus the first repeat
    EXPECT_EQ(counter.calls, 2);
    for (int i = 0; i < 4; ++i) engine.RunFrame(0.05);  // t = 0.45: repeats at 0.3 and 0.4
    EXPECT_EQ(counter.calls, 4);
    counter.CancelInvoke("Tick");
    EXPECT_FALSE(counter.IsInvoking());
    // A repeat still pending would have come due within this second.
    engine.RunFrame(1);
    EXPECT_EQ(counter.calls, 4);

    engine.log().StartCapture();
    counter.Invoke("Missing", 0);
    engine.RunFrame(0.05);
    auto lines = engine.log().TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].level, LogLevel::Error);
    EXPECT_EQ(lines[0].text, "Trying to invoke Counter.Missing failed: no operation named Missing");
    // A call that failed is dropped, not tried again.
    EXPECT_FALSE(counter.IsInvoking());
}

TEST(DelayedCalls, EndWithTheirComponent) {
    Engine engine;
    int calls = 0;
    // The comma counts the call and then returns true, which reports success.
    engine.SetOperationCaller([&](Component&, std::string_view, std::string*) { return ++calls, true; });
    SceneObject& a = engine.CreateObject("A");
    a.AddComponent<Counter>().InvokeRepeating("Tick", 0, 0.05);
    engine.RunFrame(0.05);
    engine.Destroy(a);
    engine.RunFrame(0.05);
    // Read after the frame in which the component goes away, so the test does not depend on
    // whether a call still runs in that frame.
    const int before = calls;
    engine.RunFrame(0.05);
    EXPECT_EQ(calls, before);
}

}  // namespace
}  // namespace engine::test

namespace engine::test {
namespace {

// Moves its own object to the scene roots as soon as it is created, as a manager that must survive scene loads does.
class LeavesParent : public Component {
public:
    static constexpr std::string_view kTypeName = "LeavesParent";
protected:
    // Runs while the parent is activating its children, and takes this object out of the very list
    // being walked.
    void OnCreated() override { object().SetParent(nullptr); }
};

TEST(Lifecycle, AChildLeavingItsParentDuringActivationSkipsNoSibling) {
    Journal journal;
    Engine engine;
    SceneObject& parent = engine.CreateObject("Parent");
    parent.SetActive(false);
    // The leaver has to come first: once it is gone the sibling moves from place 1 to place 0, and
    // a plain walk by index would go on to 1 and miss it.
    engine.CreateObject("Leaver", &parent).AddComponent<LeavesParent>();
    engine.CreateObject("Sibling", &parent).AddComponent<Recorder>(journal, "sibling");
    parent.SetActive(true);
    EXPECT_THAT(journal.Take(), ElementsAre("sibling.created", "sibling.active"));
    // The parent and the child that left it.
    EXPECT_EQ(engine.roots().size(), 2u);
}

}  // namespace
}  // namespace engine::test
