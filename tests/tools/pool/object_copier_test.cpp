/*
 * Checks that a copied scene object carries over flags, places and field values, and that
 * references and bound calls leading into the original lead into the copy instead. The first test
 * builds its objects by hand, while the fixture loads a scene from text, so its bindings come in
 * through the scene loader. Install has to have run on an engine before Copy can work there.
 * Results are read from the counters on Tag and from the engine's captured log.
 */
#include "tools/pool/ObjectCopier.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimTypes.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/anim/RegistryEventCalls.h"
#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/Button.h"
#include "engine/ui/EngineTypes.h"
#include "tests/support/TempFolder.h"
#include "tests/tools/support/Tag.h"

namespace CorvelTools {
namespace {

using testing::Tag;

TEST(ObjectCopier, CopiesActiveFlagsEnabledStatesAndPlacesWithoutWakingInactiveParts) {
    engine::Engine engine;
    engine::Registry registry;
    Tag::Register(registry);
    ObjectCopier::Install(engine, registry);

    // The two flags are set on different objects so they can be told apart: an active object with
    // a disabled Tag, and an inactive child whose Tag is left as it was made.
    engine::SceneObject& original = engine.CreateObject("Crate");
    original.scale = {2, 2, 2};
    Tag& disabled = original.AddComponent<Tag>();
    disabled.SetEnabled(false);
    engine::SceneObject& lid = engine.CreateObject("Lid", &original);
    lid.position = {0, 1, 0};
    lid.SetActive(false);
    lid.AddComponent<Tag>().value = 3;

    std::string error;
    engine::SceneObject* copy = ObjectCopier::Copy(original, nullptr, &error);
    ASSERT_NE(copy, nullptr) << error;
    EXPECT_NE(copy, &original);
    EXPECT_EQ(copy->name(), "Crate");
    EXPECT_EQ(copy->scale, (engine::Vec3{2, 2, 2}));
    EXPECT_FALSE(copy->GetComponent<Tag>()->enabled());

    engine::SceneObject* copiedLid = copy->FindChild("Lid");
    ASSERT_NE(copiedLid, nullptr);
    EXPECT_FALSE(copiedLid->activeSelf());
    EXPECT_EQ(copiedLid->position, (engine::Vec3{0, 1, 0}));
    const Tag* lidTag = copiedLid->GetComponent<Tag>();
    EXPECT_EQ(lidTag->value, 3);
    EXPECT_EQ(lidTag->created, 0);  // inactive: not created until it becomes active
    copiedLid->SetActive(true);
    EXPECT_EQ(lidTag->created, 1);
    // The field starts at -1, so a 3 here shows that the value was copied before the creation
    // notification ran, not after it.
    EXPECT_EQ(lidTag->valueAtCreation, 3);

    // On an engine where Install was never called, Copy answers null and puts the reason in the
    // error text; it does not throw.
    engine::Engine bare;
    EXPECT_EQ(ObjectCopier::Copy(bare.CreateObject("Lonely"), nullptr, &error), nullptr);
    EXPECT_THAT(error, ::testing::HasSubstr("no object copier"));
}

// A coin template as a scene file makes one: its button adds to its own counter and to a score outside it and points
// both at its shine, and its animator's event adds to the shine's counter.
constexpr const char* kCoinScene = R"({"objects": [
  {"name": "Score", "components": [{"type": "Tag"}]},
  {"name": "Templates", "active": false, "children": [
    {"name": "Coin", "components": [
      {"type": "Tag"},
      {"type": "Button", "bindings": {"onClick": [
        {"target": "/Templates/Coin", "component": "Tag", "method": "Add", "args": [1]},
        {"target": "/Score", "component": "Tag", "method": "Add", "args": [10]},
        {"target": "/Templates/Coin", "component": "Tag", "method": "Point", "args": ["/Templates/Coin/Shine"]},
        {"target": "/Score", "component": "Tag", "method": "Point", "args": ["/Templates/Coin/Shine"]}]}},
      {"type": "Animator", "fields": {"controller": "pop"}, "bindings": {"events": [
        {"event": "Popped", "target": "/Templates/Coin/Shine", "component": "Tag", "method": "Add", "args": [100]}]}}],
     "children": [{"name": "Shine", "components": [{"type": "Tag"}]}]}]}]})";

// Loads the coin scene into a fresh engine for each test and finds the template and the score in
// it. The coin stays under its inactive parent, so only copies of it run.
class CopiedBindingsTest : public ::testing::Test {
protected:
    CopiedBindingsTest() {
        engine.log().StartCapture();
        // The file name without its extension is the controller name the scene's Animator gives.
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before anything reads it.
        std::ofstream(dir.path() / "pop.json") << R"({"defaultState": "Pop", "states": [
            {"name": "Pop", "duration": 0.1, "events": [{"time": 0.1, "event": "Popped"}]}]})";
        engine::RegisterEngineTypes(registry);
        engine::RegisterAnimTypes(registry, library);
        Tag::Register(registry);
        ObjectCopier::Install(engine, registry);
        std::string error;
        // PrepareText only gives a step that does the building when called, and an empty one on
        // failure. A fatal assertion cannot end a test from a constructor, so the step is tested
        // by hand here and the tests assert that coin was found.
        const engine::SceneLoader::BuildStep build =
            engine::SceneLoader(registry).PrepareText(kCoinScene, "coin.json", &engine, &error);
        EXPECT_TRUE(build) << error;
        if (build) build(engine);
        for (const auto& root : engine.roots()) {
            if (root->name() == "Templates") coin = root->FindChild("Coin");
            if (root->name() == "Score") score = root->GetComponent<Tag>();
        }
    }

    engine::SceneObject& CopyOf(const engine::SceneObject& original) {
        std::string error;
        engine::SceneObject* copy = ObjectCopier::Copy(original, nullptr, &error);
        EXPECT_NE(copy, nullptr) << error;
        return *copy;
    }

    // Keeps the order of logging, which the exact list in the last test depends on, and leaves out
    // lines of other levels.
    std::vector<std::string> Errors() {
        std::vector<std::string> out;
        for (const auto& line : engine.log().captured())
            if (line.level == engine::LogLevel::Error) out.push_back(line.text);
        return out;
    }

    // The order of these members matters: calls is built from the registry, and library from the
    // folder and calls, so each has to come after what it uses. The engine is declared after them
    // and is therefore destroyed before them.
    engine::TempFolder dir = ::test::NewTempFolder("kalimor-copier-");
    engine::Registry registry;
    std::shared_ptr<const engine::EventCallResolver> calls = std::make_shared<engine::RegistryEventCalls>(registry);
    engine::AnimatorControllerLibrary library{dir.path(), "animators", calls};
    engine::Engine engine;
    engine::SceneObject* coin = nullptr;
    Tag* score = nullptr;
};

TEST_F(CopiedBindingsTest, ACopysButtonAndAnimationEventCallTheCopyWhereTheyCalledTheTemplate) {
    ASSERT_NE(coin, nullptr);
    engine::SceneObject& copy = CopyOf(*coin);
    engine::SceneObject* shine = copy.FindChild("Shine");
    ASSERT_NE(shine, nullptr);

    // One click runs the four bound calls: the copy's counter goes from 0 to 1, the score from 0
    // to 10, and both targets are set to the shine given as the argument.
    copy.GetComponent<engine::Button>()->Click();
    EXPECT_EQ(copy.GetComponent<Tag>()->value, 1);               // its own counter, not the template's
    EXPECT_EQ(coin->GetComponent<Tag>()->value, 0);
    EXPECT_EQ(score->value, 10);                                 // outside the template: the same score
    EXPECT_EQ(copy.GetComponent<Tag>()->target.Get(), shine);    // an argument into the template: the copy's shine
    EXPECT_EQ(score->target.Get(), shine);
    EXPECT_EQ(coin->GetComponent<Tag>()->target.Get(), nullptr);

    // Ten frames of 0.02 s make 0.2 s, which passes the event at 0.1 s. A value of 100 also shows
    // that the event came just once.
    for (int i = 0; i < 10; ++i) engine.RunFrame(0.02);
    EXPECT_EQ(shine->GetComponent<Tag>()->value, 100);           // the copy's animator, bound to its own shine
    EXPECT_EQ(coin->FindChild("Shine")->GetComponent<Tag>()->value, 0);

    // A copy of the copy calls itself in turn.
    engine::SceneObject& again = CopyOf(copy);
    again.GetComponent<engine::Button>()->Click();
    EXPECT_EQ(again.GetComponent<Tag>()->value, 2);  // the counter's value came along, then one more
    EXPECT_EQ(copy.GetComponent<Tag>()->value, 1);
    EXPECT_EQ(again.GetComponent<Tag>()->target.Get(), again.FindChild("Shine"));
    // The first copy's click gave 10 and this one gives 10 more, since both copies share the score
    // outside the template.
    EXPECT_EQ(score->value, 20);
    // The streamed message is evaluated only when the check fails, so front is not called on an
    // empty list.
    EXPECT_TRUE(Errors().empty()) << Errors().front();
}

TEST_F(CopiedBindingsTest, ABindingTheCopyCannotMakeIsOneLineNamingTheTemplateTheObjectAndTheBinding) {
    ASSERT_NE(coin, nullptr);
    // A call bound in code to a part the registry cannot copy, and a score that has gone since the scene was loaded.
    engine::Component& unregistered = coin->FindChild("Shine")->AddComponent<testing::Unregistered>();
    engine::BoundCall byCode;
    // The call itself does nothing. What counts is the target, which has no counterpart in the
    // copy, and the label, by which the log line names the binding.
    byCode.target = unregistered.handle();
    byCode.label = "Unregistered.Shine";
    byCode.call = [](void*, nlohmann::json*, std::string*) { return true; };
    coin->GetComponent<engine::Button>()->AddBoundListener(byCode);
    engine.Destroy(score->object());
    // The frame lets the destruction take effect, so score must not be used from here on.
    engine.RunFrame(0.02);
    // Empties the capture, so the list below holds only what the copying logs.
    engine.log().TakeCaptured();

    engine::SceneObject& copy = CopyOf(*coin);
    const std::string button = "ObjectCopier: copy of /Templates/Coin: /Templates/Coin: Button.onClick ";
    // First comes the component left out, then the lost bindings in the order they were bound.
    // Each binding line names the copied template and then the object with the button, which here
    // are the same. The two calls on the coin itself are not listed because they were carried
    // over.
    EXPECT_THAT(Errors(), ::testing::ElementsAre(
        "ObjectCopier: /Templates/Coin/Shine: a Unregistered cannot be made through the registry, so the copy has none",
        button + "Tag.Add is not carried over: its target is gone",
        button + "Tag.Point is not carried over: its target is gone",
        button + "Unregistered.Shine is not carried over: the copy has no Unregistered of /Templates/Coin/Shine to call"));
    // What could be carried still works.
    copy.GetComponent<engine::Button>()->Click();
    EXPECT_EQ(copy.GetComponent<Tag>()->value, 1);
    EXPECT_EQ(copy.GetComponent<Tag>()->target.Get(), copy.FindChild("Shine"));
}

}  // namespace
}  // namespace CorvelTools
