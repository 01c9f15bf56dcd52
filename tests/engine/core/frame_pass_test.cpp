// Components that override only some of the per-frame notifications: the engine leaves them out of the other passes,
// and the passes keep creation order while components come and go.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "tests/support/Recorder.h"

namespace engine::test {
namespace {

using ::testing::ElementsAre;

constexpr double kFrame = 1.0 / 50;  // one fixed step per frame

class OnlyFixed : public Component {
public:
    static constexpr std::string_view kTypeName = "OnlyFixed";
    OnlyFixed(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

protected:
    void OnFixedStep() override { journal_.Add(tag_ + ".fixed"); }

private:
    Journal& journal_;
    std::string tag_;
};

class OnlyFrame : public Component {
public:
    static constexpr std::string_view kTypeName = "OnlyFrame";
    OnlyFrame(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}
    std::function<void()> onFrame;

protected:
    void OnFrame() override {
        journal_.Add(tag_ + ".frame");
        if (auto call = std::exchange(onFrame, nullptr)) call();
    }

private:
    Journal& journal_;
    std::string tag_;
};

class OnlyLate : public Component {
public:
    static constexpr std::string_view kTypeName = "OnlyLate";
    OnlyLate(Journal& journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

protected:
    void OnLateFrame() override { journal_.Add(tag_ + ".late"); }

private:
    Journal& journal_;
    std::string tag_;
};

// Overrides nothing itself: its notifications are the ones OnlyFrame overrides.
class FrameFromBase : public OnlyFrame {
public:
    static constexpr std::string_view kTypeName = "FrameFromBase";
    using OnlyFrame::OnlyFrame;
};

TEST(FramePasses, EachComponentGetsOnlyWhatItOverridesInCreationOrder) {
    Journal journal;  // outlives the engine
    Engine engine;
    auto& a = engine.CreateObject("A").AddComponent<OnlyFrame>(journal, "a");
    engine.CreateObject("B").AddComponent<OnlyLate>(journal, "b");
    engine.CreateObject("C").AddComponent<OnlyFixed>(journal, "c");
    auto& d = engine.CreateObject("D").AddComponent<OnlyFrame>(journal, "d");
    engine.CreateObject("Idle").AddComponent<Host>();
    engine.RunFrame(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("c.fixed", "a.frame", "d.frame", "b.late"));

    // A component made during a pass joins the passes once started; one destroyed leaves them at once.
    a.onFrame = [&] {
        engine.CreateObject("E").AddComponent<OnlyLate>(journal, "e");
        engine.Destroy(d.object());
    };
    engine.RunFrame(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("c.fixed", "a.frame", "b.late"));
    engine.RunFrame(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("c.fixed", "a.frame", "b.late", "e.late"));

    // Disabling and enabling again keeps a component's place in its pass.
    a.SetEnabled(false);
    engine.RunFrame(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("c.fixed", "b.late", "e.late"));
    engine.CreateObject("F").AddComponent<OnlyFrame>(journal, "f");
    a.SetEnabled(true);
    engine.RunFrame(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("c.fixed", "a.frame", "f.frame", "b.late", "e.late"));
}

// Which passes a component is in is known from its type before it is ever called: one that is inactive or disabled
// from the start, or whose override lives in a base class, is still called once it is active, and only then.
TEST(FramePasses, OverridesInBaseClassesAndLateActivationsAreHeard) {
    Journal journal;
    Engine engine;
    engine.CreateObject("A").AddComponent<FrameFromBase>(journal, "a");
    SceneObject& sleeping = engine.CreateObject("B");
    sleeping.SetActive(false);
    sleeping.AddComponent<FrameFromBase>(journal, "b");
    sleeping.AddComponent<OnlyLate>(journal, "b");
    auto& disabled = engine.CreateObject("C").AddComponent<OnlyFixed>(journal, "c");
    disabled.SetEnabled(false);
    engine.RunFrame(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("a.frame"));

    sleeping.SetActive(true);
    disabled.SetEnabled(true);
    engine.RunFrame(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("c.fixed", "a.frame", "b.frame", "b.late"));

    sleeping.SetActive(false);
    engine.RunFrame(kFrame);
    EXPECT_THAT(journal.Take(), ElementsAre("c.fixed", "a.frame"));
}

}  // namespace
}  // namespace engine::test
