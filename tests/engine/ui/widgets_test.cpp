// The widgets' own rules and the members the driver reaches on them by name.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EngineTypes.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

namespace engine {
namespace {

using json = nlohmann::json;
using ::testing::ElementsAre;

// Reaches widgets both directly and by name through a registry. No host or renderer is set up, so
// frames run here without drawing. The object is at the scene's root and is named W, which is why
// the log lines expected below call it /W.
class WidgetsTest : public ::testing::Test {
protected:
    WidgetsTest() {
        RegisterEngineTypes(registry);
        engine.log().StartCapture();
    }
    // What a scene's binding of a press to `target`'s Click makes.
    BoundCall ClickOf(Button& target) const {
        ConvertContext ctx;
        ConvertError convert;
        BoundCall call;
        call.target = target.handle();
        call.label = "Button.Click";
        // The argument list is empty and is prepared here, once, so a press has only to run the
        // stored call on the target. The target is kept as a handle, which lets a test destroy it
        // after binding.
        call.call = registry.Find("Button")->FindOperation("Click")->prepare(json::array(), ctx, convert);
        return call;
    }

    Registry registry;
    Engine engine;
    // Initialised from the engine, so it has to stay declared after it.
    SceneObject& object = engine.CreateObject("W");
};

TEST_F(WidgetsTest, EveryDriverMemberIsThere) {
    object.AddComponent<Text>();
    object.AddComponent<Image>();
    object.AddComponent<Button>();
    object.AddComponent<CanvasGroup>();
    object.AddComponent<TextInput>();
    // One row per member: the value is set by name, read back and compared as JSON. The fractions
    // 0.25 and 0.5 are exact in binary, so they come back equal even through a float; 0.1 would
    // not. Whole numbers match their floating form, as the JSON library compares them by value.
    struct Member {
        const char* type;
        const char* field;
        json value;
    };
    const Member members[] = {
        {"Text", "text", "سلام"},         {"Text", "fontSize", 30},          {"Text", "color", json::array({0, 0, 0, 1})},
        {"Text", "alignment", "Right"},   {"Image", "sprite", "coin"},       {"Image", "color", json::array({1, 0, 0, 1})},
        {"Image", "fill", 0.25},          {"Image", "fillMethod", "Radial"}, {"Button", "interactable", false},
        {"CanvasGroup", "alpha", 0.5},
        {"CanvasGroup", "interactable", false}, {"CanvasGroup", "blocksPointer", false}, {"TextInput", "text", "abc"},
    };
    for (const Member& m : members) {
        // Names the row in any failure, since the assertions in the loop are shared by them all.
        SCOPED_TRACE(std::string(m.type) + "." + m.field);
        Component* c = registry.ComponentOf(object, *registry.Find(m.type));
        ASSERT_NE(c, nullptr);
        std::string error;
        ASSERT_TRUE(registry.Set(*c, m.field, m.value, nullptr, &error)) << error;
        json back;
        ASSERT_TRUE(registry.Get(*c, m.field, &back, &error)) << error;
        EXPECT_EQ(back, m.value);
    }
    EXPECT_THAT(registry.Problems(), ::testing::IsEmpty());
}

TEST_F(WidgetsTest, FractionsAreClampedToZeroToOne) {
    auto& image = object.AddComponent<Image>();
    auto& group = object.AddComponent<CanvasGroup>();
    std::string error;
    ASSERT_TRUE(registry.Set(image, "fill", 1.5, nullptr, &error)) << error;
    EXPECT_EQ(image.fill(), 1);
    image.SetFill(-2);
    EXPECT_EQ(image.fill(), 0);
    // NaN compares false with everything, so a clamp made only of comparisons could let it
    // through; here it must end as 0.
    group.SetAlpha(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(group.alpha(), 0);
    SceneObject& child = engine.CreateObject("Child", &object);
    child.AddComponent<CanvasGroup>().SetAlpha(0.5f);
    // The group is still at 0 from the NaN, which would make the product 0 whatever the child
    // holds. With both at 0.5 the child's effective alpha is 0.5 * 0.5 = 0.25.
    group.SetAlpha(0.5f);
    EXPECT_FLOAT_EQ(CanvasGroup::EffectiveAlpha(child), 0.25f);
}

TEST_F(WidgetsTest, ButtonsRunBoundListenersThenRunTimeOnesAndSurviveAFailingOne) {
    auto& button = object.AddComponent<Button>();
    SceneObject& other = engine.CreateObject("Other");
    auto& target = other.AddComponent<Button>();
    int targetClicks = 0;
    const Subscription counted = target.clicked.Add([&] { ++targetClicks; });
    std::vector<std::string> order;
    const BoundCall call = ClickOf(target);
    button.AddBoundListener(call);
    // The same call with only its target swapped for a button that is then destroyed. It is bound
    // after the working call and ahead of the run-time listener, so a failure that stopped the
    // press would leave the order list empty.
    BoundCall dangling = call;
    SceneObject& doomed = engine.CreateObject("Doomed");
    dangling.target = doomed.AddComponent<Button>().handle();
    engine.Destroy(doomed);
    engine.RunFrame(0);
    button.AddBoundListener(dangling);
    const Subscription recorded = button.clicked.Add([&] { order.push_back("run time"); });

    std::string error;
    ASSERT_TRUE(registry.Call(button, "Click", json::array(), nullptr, nullptr, &error)) << error;
    EXPECT_EQ(targetClicks, 1);
    EXPECT_THAT(order, ElementsAre("run time"));
    const auto lines = engine.log().TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    // The pressed button's path comes first, then the label of the call that failed, then the
    // reason.
    EXPECT_EQ(lines[0].text, "Button /W: Button.Click: the target is gone");
}

// Buttons bound to each other in a circle: one press runs each listener once, and the press that comes back is refused.
TEST_F(WidgetsTest, AButtonPressedAgainByItsOwnListenersIgnoresThatPress) {
    auto& first = object.AddComponent<Button>();
    auto& second = engine.CreateObject("Second").AddComponent<Button>();
    auto bind = [&](Button& from, Button& to) { from.AddBoundListener(ClickOf(to)); };
    bind(first, first);
    bind(first, second);
    bind(second, first);
    int firstRuns = 0, secondRuns = 0;
    const Subscription countFirst = first.clicked.Add([&] { ++firstRuns; });
    const Subscription countSecond = second.clicked.Add([&] { ++secondRuns; });

    // First's binding to itself is refused, which logs one line. Its binding to second runs, and
    // second's binding back to first is refused too, for the second line. Second's counter then
    // runs, and first's last.
    first.Click();
    EXPECT_EQ(firstRuns, 1);
    EXPECT_EQ(secondRuns, 1);
    const auto lines = engine.log().TakeCaptured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "Button /W: its own listeners pressed it again; that press is ignored");
    first.Click();  // and the next press is a press again
    EXPECT_EQ(firstRuns, 2);
}

TEST_F(WidgetsTest, TextInputsTypeWithinTheirLimitAndReportChanges) {
    auto& input = object.AddComponent<TextInput>();
    std::vector<std::string> changes;
    const Subscription recorded = input.changed.Add([&](const std::string& text) { changes.push_back(text); });
    input.characterLimit = 3;
    EXPECT_TRUE(input.Type("كلمور"));
    // Each of these letters takes two bytes in UTF-8, so the three kept are six bytes long.
    EXPECT_EQ(input.text(), "كلم");  // three characters, not three bytes
    // The result says that typing was accepted, not that the text changed.
    EXPECT_TRUE(input.Type("كلمات"));  // cut to the same text: no change
    input.SetText("ab");
    input.interactable = false;
    EXPECT_FALSE(input.Type("xyz"));
    // Restored first, so that the next refusal can come only from the group.
    input.interactable = true;
    object.AddComponent<CanvasGroup>().interactable = false;  // as for buttons, a group can forbid typing
    EXPECT_FALSE(input.Type("xyz"));
    EXPECT_EQ(input.text(), "ab");
    // Five calls but two reports: the repeat that left the text as it was and both refusals stay
    // silent, while SetText reports just as typing does.
    EXPECT_THAT(changes, ElementsAre("كلم", "ab"));
}

}  // namespace
}  // namespace engine
