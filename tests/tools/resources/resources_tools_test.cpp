/*
 * Checks how templates and audio clips held in a scene component's list are looked up by name and
 * type. The fixture makes templates under one inactive parent, and Place puts a component with the
 * given entries into the engine, which the static Load and LoadAll calls then search. Further
 * tests cover a destroyed template, an engine with no such component, duplicates, and a list
 * filled from scene text.
 */
#include "tools/resources/ResourcesTools.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioTypes.h"
#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"
#include "tests/support/MadeClip.h"
#include "tests/tools/support/Tag.h"
#include "tools/ToolsTypes.h"

namespace CorvelTools {
namespace {

using testing::Tag;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

class ResourcesToolsTest : public ::testing::Test {
protected:
    ResourcesToolsTest() {
        engine.log().StartCapture();
        templates = &engine.CreateObject("Templates");
        templates->SetActive(false);
    }

    // A negative tag leaves the Tag component off, so Template("gem") can be found as a scene
    // object but not as a Tag.
    engine::SceneObject& Template(const std::string& name, int tag = -1) {
        engine::SceneObject& t = engine.CreateObject(name, templates);
        if (tag >= 0) t.AddComponent<Tag>().value = tag;
        return t;
    }

    // The list is assigned after AddComponent returns, so the component has to read it at lookup
    // time and not when it is added.
    ResourcesTools& Place(std::vector<ResourceEntry> resources) {
        ResourcesTools& tools = engine.CreateObject("Resources").AddComponent<ResourcesTools>();
        tools.resources = std::move(resources);
        return tools;
    }

    static std::vector<int> Values(const std::vector<Tag*>& tags) {
        std::vector<int> out;
        for (const Tag* t : tags) out.push_back(t->value);
        return out;
    }

    engine::Engine engine;
    engine::SceneObject* templates = nullptr;
};

TEST_F(ResourcesToolsTest, LoadAllFindsEveryEntryOfTheKindByExactNameInListOrder) {
    const auto click = test::MadeClip("coin", 1);
    // An entry carries an object handle or a clip in the same list. Two templates and a clip share
    // the name "coin", so the requested type decides which of them come back.
    Place({{Template("coin", 1).handle(), nullptr},
           {Template("gem").handle(), nullptr},  // no Tag: never a Tag
           {{}, click},
           {{}, nullptr},  // an empty slot
           {Template("coin", 2).handle(), nullptr},
           {Template("Coin", 3).handle(), nullptr}});

    EXPECT_THAT(Values(ResourcesTools::LoadAll<Tag>(engine, "")), ElementsAre(1, 2, 3));
    EXPECT_THAT(Values(ResourcesTools::LoadAll<Tag>(engine, "coin")), ElementsAre(1, 2));
    EXPECT_THAT(ResourcesTools::LoadAll<Tag>(engine, "COIN"), IsEmpty());
    EXPECT_THAT(ResourcesTools::LoadAll<engine::AudioClip>(engine, "coin"), ElementsAre(click));
    // Two "coin" templates, "gem" and "Coin" make 4; the clip entry and the empty slot hold no
    // scene object.
    EXPECT_EQ(ResourcesTools::LoadAll<engine::SceneObject>(engine, "").size(), 4u);
    EXPECT_EQ(ResourcesTools::Load<Tag>(engine, "coin")->value, 1);  // the earlier one
    EXPECT_EQ(ResourcesTools::Load<engine::SceneObject>(engine, "gem")->name(), "gem");
    // The gem is listed but has no Tag, so it fails just as the unknown name "ruby" does. Such a
    // failure throws and leaves no line in the log.
    EXPECT_THROW(ResourcesTools::Load<Tag>(engine, "gem"), std::out_of_range);
    EXPECT_THROW(ResourcesTools::Load<Tag>(engine, "ruby"), std::out_of_range);
    EXPECT_THAT(engine.log().captured(), IsEmpty());
}

TEST_F(ResourcesToolsTest, ATemplateDestroyedSinceIsSkippedLikeAnEmptySlot) {
    engine::SceneObject& gone = Template("coin", 1);
    Place({{gone.handle(), nullptr}, {Template("coin", 2).handle(), nullptr}});
    // The entry holds a handle, which may outlive its object. The lookup runs both before and
    // after the next frame, because the entry must be skipped from the moment Destroy is called.
    engine.Destroy(gone);
    EXPECT_THAT(Values(ResourcesTools::LoadAll<Tag>(engine, "coin")), ElementsAre(2));
    engine.RunFrame(0.02);
    EXPECT_THAT(Values(ResourcesTools::LoadAll<Tag>(engine, "coin")), ElementsAre(2));
}

TEST_F(ResourcesToolsTest, WithoutOneInTheSceneALookupSaysSoAndFails) {
    EXPECT_EQ(ResourcesTools::Instance(engine), nullptr);
    EXPECT_THROW(ResourcesTools::LoadAll<Tag>(engine, ""), std::logic_error);
    EXPECT_THROW(ResourcesTools::Load<Tag>(engine, "coin"), std::logic_error);
    // Three lookups leave three lines. The assertion ends the test if the count differs, which
    // keeps the index below in range.
    ASSERT_EQ(engine.log().captured().size(), 3u);
    EXPECT_EQ(engine.log().captured()[0].text, "No ResourcesTools was setup in scene and it's being called.");
}

TEST_F(ResourcesToolsTest, SurvivesSceneLoadsAndADuplicateMadeAfterTheFirstLookupRemovesItself) {
    engine::SceneObject& parent = engine.CreateObject("Parent");
    ResourcesTools& first = engine.CreateObject("First", &parent).AddComponent<ResourcesTools>();
    EXPECT_EQ(first.object().parent(), nullptr);  // detached to the root
    EXPECT_TRUE(first.object().keptAcrossSceneLoads());
    // One made before any lookup stays too.
    ResourcesTools& early = Place({});
    EXPECT_FALSE(early.object().IsDestroyed());

    // This lookup settles on `first` although `early` is present too. From here on, a newly added
    // component finds the place taken and destroys its own object.
    EXPECT_EQ(ResourcesTools::Instance(engine), &first);
    ResourcesTools& late = Place({});
    EXPECT_TRUE(late.object().IsDestroyed());
    EXPECT_EQ(ResourcesTools::Instance(engine), &first);
}

TEST_F(ResourcesToolsTest, ASceneFillsTheListWithTemplatesAndClips) {
    engine::Registry registry;
    engine::AudioClipLibrary clips;
    // The clip and the component types are registered before the text that names them is prepared.
    ASSERT_TRUE(clips.Add(*test::MadeClip("click", 0.2)));
    engine::RegisterAudioTypes(registry, clips);
    RegisterToolsTypes(registry);
    Tag::Register(registry);
    const engine::SceneLoader loader(registry);
    std::string error;
    // PrepareText creates no objects itself; they appear when build(engine) runs. An empty step
    // means failure, with the reason in `error`. The text refers to the template by path and to
    // the clip by name.
    const engine::SceneLoader::BuildStep build = loader.PrepareText(R"({"objects": [
        {"name": "Templates", "active": false, "children": [
            {"name": "Coin", "components": [{"type": "Tag", "fields": {"value": 5}}]}]},
        {"name": "Resources", "components": [{"type": "ResourcesTools", "fields": {"resources": [
            {"object": "/Templates/Coin"}, {"clip": "click"}]}}]}]})",
                                                                     "resources.json", &engine, &error);
    ASSERT_TRUE(build) << error;
    build(engine);
    EXPECT_EQ(ResourcesTools::Load<Tag>(engine, "Coin")->value, 5);
    EXPECT_EQ(ResourcesTools::Load<engine::AudioClip>(engine, "click")->name, "click");
}

}  // namespace
}  // namespace CorvelTools
