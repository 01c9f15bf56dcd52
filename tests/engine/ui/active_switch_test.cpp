// Panels shown and hidden by the buttons a scene file binds to their ActiveSwitch.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/Button.h"
#include "engine/ui/EngineTypes.h"

namespace engine {
namespace {

// A tutorial that its own button closes, and a hidden panel that an outside button opens and toggles.
const char* const kScene = R"({"objects": [
  {"name": "Tutorial", "components": [{"type": "ActiveSwitch"}], "children": [
    {"name": "Close", "components": [{"type": "Button", "bindings": {"onClick": [
      {"target": "/Tutorial", "component": "ActiveSwitch", "method": "SetActive", "args": [false]}]}}]}]},
  {"name": "Offer", "active": false, "components": [{"type": "ActiveSwitch"}]},
  {"name": "Open", "components": [{"type": "Button", "bindings": {"onClick": [
    {"target": "/Offer", "component": "ActiveSwitch", "method": "SetActive", "args": [true]}]}}]},
  {"name": "Flip", "components": [{"type": "Button", "bindings": {"onClick": [
    {"target": "/Offer", "component": "ActiveSwitch", "method": "Toggle"}]}}]}
]})";

// Builds the scene above afresh for each test, so a panel shown or hidden in one does not carry
// over to the next.
class ActiveSwitchTest : public ::testing::Test {
protected:
    ActiveSwitchTest() {
        RegisterEngineTypes(registry);
        registry.InstallOperationCaller(engine);
        // Capture starts before the scene is built, so messages from loading count too when a test
        // expects an empty log.
        engine.log().StartCapture();
        std::string error;
        SceneLoader::BuildStep build = SceneLoader(registry).PrepareText(kScene, "switch.json", nullptr, &error);
        // ASSERT cannot be used in a constructor, since it returns from the function. The failure
        // is recorded here, and the if below keeps an empty step from being called.
        EXPECT_TRUE(build) << error;
        if (build) build(engine);
        engine.RunFrame(1.0 / 60);
    }
    // Looks at top-level objects only, inactive ones included, and throws on an unknown name
    // instead of returning a null to dereference.
    SceneObject& Root(const std::string& name) {
        for (const auto& root : engine.roots())
            if (root->name() == name) return *root;
        throw std::out_of_range(name);
    }
    // Goes straight to the Button, with no pointer position or frame between, so a test can check
    // the result on its next line. The object must have a Button.
    void Click(SceneObject& object) { object.GetComponent<Button>()->Click(); }

    Registry registry;
    Engine engine;
};

TEST_F(ActiveSwitchTest, CloseButtonHidesItsPanel) {
    SceneObject& tutorial = Root("Tutorial");
    Click(*tutorial.FindChild("Close"));
    EXPECT_FALSE(tutorial.activeSelf());
    // The button is hidden through its parent: activeInHierarchy takes in the ancestors,
    // activeSelf does not.
    EXPECT_FALSE(tutorial.FindChild("Close")->activeInHierarchy());
}

TEST_F(ActiveSwitchTest, OpensAPanelThatWasNeverShownAndToggles) {
    SceneObject& offer = Root("Offer");
    Click(Root("Open"));
    EXPECT_TRUE(offer.activeSelf());
    Click(Root("Flip"));
    EXPECT_FALSE(offer.activeSelf());
    Click(Root("Flip"));
    EXPECT_TRUE(offer.activeSelf());
    EXPECT_TRUE(engine.log().TakeCaptured().empty());
}

}  // namespace
}  // namespace engine
