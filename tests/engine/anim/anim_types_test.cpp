// The animator as scene files and the driver reach it: its controller by name, animation events bound in the scene,
// and its members by their driver names.
#include "engine/anim/AnimTypes.h"

#include <gtest/gtest.h>

#include "engine/scene/SceneLoader.h"
#include "tests/engine/anim/AnimTestSupport.h"

namespace engine::test {
namespace {

using AnimTypesTest = AnimFixture;

// The bindings entry routes the controller's Shown event to AnimProbe.Add on the same object, with
// 7 as its stored argument. CanvasGroup is there for the opacity the controller animates, and the
// scene must leave the error log empty.
constexpr const char* kPanelScene = R"({"objects": [
  {"name": "Panel", "components": [
    {"type": "CanvasGroup"},
    {"type": "AnimProbe"},
    {"type": "Animator", "fields": {"controller": "coin_panel"},
     "bindings": {"events": [{"event": "Shown", "target": "/Panel", "component": "AnimProbe", "method": "Add", "args": [7]}]}}
  ], "children": [{"name": "Coin"}]}]})";

TEST_F(AnimTypesTest, ASceneBindsAnAnimationEventToTheOperationItNames) {
    SceneLoader loader(registry);
    std::string error;
    auto build = loader.PrepareText(kPanelScene, "game.json", &engine, &error);
    ASSERT_TRUE(build) << error;
    // PrepareText hands back a callable, and the objects exist once that has run on the engine.
    // The new Panel is then the last root.
    build(engine);
    SceneObject* panel = engine.roots().back().get();
    auto* animator = panel->GetComponent<Animator>();
    auto* probe = panel->GetComponent<AnimProbe>();
    ASSERT_TRUE(animator && probe);
    EXPECT_EQ(animator->eventBindingCount(), 1u);

    // 40 frames are about 0.67 s. A sum of 7 means one call, since a second would make it 14. An
    // event nothing is bound to is logged as Info, so it would not show in ErrorLines.
    for (int i = 0; i < 40; ++i) engine.RunFrame(1.0 / 60);
    EXPECT_EQ(probe->sum, 7) << "the show animation's end called the bound operation once";
    EXPECT_EQ(ErrorLines(), "");
}

TEST_F(AnimTypesTest, ASceneWithAnUnknownOrBadControllerFailsToLoad) {
    SceneLoader loader(registry);
    std::string error;
    // The misspelt name must fail in PrepareText, before there is a callable to run, so a bad
    // scene leaves no half-built objects.
    EXPECT_FALSE(loader.PrepareText(R"({"objects": [{"name": "S", "components": [
        {"type": "Animator", "fields": {"controller": "scren"}}]}]})", "game.json", &engine, &error));
    EXPECT_NE(error.find("no animator controller \"scren\""), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

TEST_F(AnimTypesTest, DriverNamesReadAndDriveTheAnimator) {
    SceneObject& screen = engine.CreateObject("Screen");
    Animator& animator = AnimatorOn(screen, Authored("screen"));
    nlohmann::json value;
    std::string error;
    ASSERT_TRUE(registry.Get(animator, "state", &value, &error)) << error;
    EXPECT_EQ(value, "Idle");
    ASSERT_TRUE(registry.Get(animator, "controller", &value, &error));
    EXPECT_EQ(value, "screen");

    ASSERT_TRUE(registry.Call(animator, "SetTrigger", {"In"}, nullptr, nullptr, &error)) << error;
    ASSERT_TRUE(registry.Call(animator, "SetBool", {"IsWideScreen", true}, nullptr, nullptr, &error)) << error;
    // No frame has run since the calls, so the trigger In is still pending and reads as true.
    ASSERT_TRUE(registry.Get(animator, "parameters", &value, &error));
    EXPECT_EQ(value, (nlohmann::json{{"In", true}, {"Out", false}, {"IsWideScreen", true}}));

    EXPECT_FALSE(registry.Call(animator, "SetTrigger", {"Inn"}, nullptr, nullptr, &error));
    EXPECT_NE(error.find("no trigger parameter \"Inn\" in assets/animators/screen.json"), std::string::npos) << error;
    EXPECT_FALSE(registry.Call(animator, "Play", {"Elsewhere"}, nullptr, nullptr, &error));
    EXPECT_FALSE(registry.Set(animator, "state", "Out", nullptr, &error)) << "the state changes through its machine";

    // 30 frames are 0.5 s. Ending in InWide also shows that the refused trigger, Play and Set
    // above left the pending parameters alone.
    for (int i = 0; i < 30; ++i) engine.RunFrame(1.0 / 60);
    ASSERT_TRUE(registry.Get(animator, "state", &value, &error));
    EXPECT_EQ(value, "InWide");
    ASSERT_TRUE(registry.Call(animator, "CurrentStateNormalizedTime", {0}, nullptr, &value, &error)) << error;
    EXPECT_GE(value.get<float>(), 1.0f);

    // Setting the name swaps the controller at once: the state already reads Idle with no frame in
    // between.
    ASSERT_TRUE(registry.Set(animator, "controller", "bounce", nullptr, &error)) << error;
    ASSERT_TRUE(registry.Get(animator, "state", &value, &error));
    EXPECT_EQ(value, "Idle") << "a new controller starts from its default state";
    EXPECT_TRUE(registry.Problems().empty());
}

}  // namespace
}  // namespace engine::test
