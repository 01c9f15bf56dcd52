// Audio as scene files and the driver reach it: clips by name, a mixer's groups checked at load, and every member by
// its driver name.
#include "engine/audio/AudioTypes.h"

#include <gtest/gtest.h>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/reflect/Registry.h"
#include "engine/scene/SceneLoader.h"

namespace engine {
namespace {

// The order of the objects matters: the tests take the mixer from roots()[0] and the source from
// roots()[1]. The source finds its mixer by the object path "/Audio" and its group by name, while
// volume is set through the group's parameter name, "Music Volume".
constexpr const char* kScene = R"({"objects": [
  {"name": "Audio", "components": [
    {"type": "AudioMixer", "fields": {"groups": [
      {"name": "Master"}, {"name": "Music", "parent": "Master", "parameter": "Music Volume"},
      {"name": "SFX", "parent": "Master", "parameter": "SFX Volume"}]}}]},
  {"name": "Music", "components": [
    {"type": "AudioSource", "fields": {"clip": "theme", "loop": true, "playWhenActivated": true, "volume": 0.8,
                                       "mixer": "/Audio", "outputGroup": "Music"}}]}]})";

// Members are destroyed in reverse order, so the engine and its components go first, then the
// registry, and last the clip library that the registered types look names up in.
class AudioTypesTest : public ::testing::Test {
protected:
    // Both clips are made in code with a length and no file, so the tests need no sounds on disk.
    AudioTypesTest() {
        AudioClip theme;
        theme.name = "theme";
        theme.duration = 30;
        clips.Add(theme);
        AudioClip click;
        click.name = "click";
        click.duration = 0.1;
        clips.Add(click);
        RegisterAudioTypes(registry, clips);
        engine.log().StartCapture();
    }

    AudioClipLibrary clips;
    Registry registry;
    Engine engine;
};

TEST_F(AudioTypesTest, ASceneRoutesASourceIntoTheMixerAndTheDriverReadsThem) {
    SceneLoader loader(registry);
    std::string error;
    auto build = loader.PrepareText(kScene, "game.json", &engine, &error);
    ASSERT_TRUE(build) << error;
    build(engine);
    ASSERT_TRUE(registry.Problems().empty());
    auto* source = engine.roots()[1]->GetComponent<AudioSource>();
    auto* mixer = engine.roots()[0]->GetComponent<AudioMixer>();
    ASSERT_TRUE(source && mixer);

    nlohmann::json value;
    // Clears the shared value before each read, so a failed Get yields null and not the previous
    // field's result.
    auto get = [&](Component& c, const char* field) {
        value = nullptr;
        EXPECT_TRUE(registry.Get(c, field, &value, &error)) << error;
        return value;
    };
    EXPECT_EQ(get(*source, "clip"), "theme");
    EXPECT_EQ(get(*source, "isPlaying"), true) << "music starts when its source becomes active";
    // Activation counts as the first play; the one-shot below raises the count to 2 and leaves the
    // source's own clip in place.
    EXPECT_EQ(get(*source, "plays"), 1);
    EXPECT_EQ(get(*source, "loop"), true);
    EXPECT_FLOAT_EQ(get(*source, "volume").get<float>(), 0.8f);
    EXPECT_EQ(get(*source, "mixer"), "/Audio");

    ASSERT_TRUE(registry.Call(*mixer, "SetFloat", {"Music Volume", -80}, nullptr, nullptr, &error)) << error;
    ASSERT_TRUE(registry.Call(*mixer, "GetFloat", {"Music Volume"}, nullptr, &value, &error)) << error;
    EXPECT_EQ(value, -80.0);
    // By the usual decibel formula -80 dB is a gain of 0.0001, which times the volume 0.8 leaves
    // 0.00008. The exact zero expected here means that -80 counts as full silence.
    EXPECT_EQ(source->EffectiveGain(), 0);
    EXPECT_FALSE(registry.Call(*mixer, "GetFloat", {"Musik Volume"}, nullptr, &value, &error));
    EXPECT_NE(error.find("no exposed parameter \"Musik Volume\""), std::string::npos) << error;

    ASSERT_TRUE(registry.Call(*source, "PlayOneShot", {"click"}, nullptr, nullptr, &error)) << error;
    EXPECT_EQ(get(*source, "plays"), 2);
    EXPECT_EQ(get(*source, "clip"), "theme");
    ASSERT_TRUE(registry.Call(*source, "Stop", nlohmann::json::array(), nullptr, nullptr, &error)) << error;
    // No frame runs in this test and the theme lasts 30 seconds, so only Stop can have ended it.
    EXPECT_EQ(get(*source, "isPlaying"), false);
    // A name without a sound file is a silent clip of that name (the library says so once).
    EXPECT_TRUE(registry.Set(*source, "clip", "thme", nullptr, &error)) << error;
    EXPECT_EQ(get(*source, "clip"), "thme");
    // The one problem is "thme": "theme" and "click" were added to the library, so looking them up
    // reported nothing.
    EXPECT_EQ(clips.problems().size(), 1u);
    EXPECT_FALSE(registry.Set(*source, "isPlaying", true, nullptr, &error)) << "playing is started by Play()";
}

TEST_F(AudioTypesTest, ABrokenMixerFailsTheSceneLoadAndAClipWithoutAFileIsSilent) {
    SceneLoader loader(registry);
    struct Case {
        const char* scene;
        const char* message;
    };
    // The first case breaks a link between groups, the second the type of a value, where the
    // message must also give the index of the group.
    const Case cases[] = {
        {R"({"objects": [{"name": "A", "components": [{"type": "AudioMixer", "fields": {"groups": [
            {"name": "Master"}, {"name": "SFX", "parent": "Mastr"}]}}]}]})",
         "group \"SFX\" has no parent \"Mastr\""},
        {R"({"objects": [{"name": "A", "components": [{"type": "AudioMixer", "fields": {"groups": [
            {"name": "Master", "volume": "loud"}]}}]}]})",
         "AudioMixer.groups[0]: \"volume\" must be decibels from -1000 to 1000, not string \"loud\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string error;
        EXPECT_FALSE(loader.PrepareText(c.scene, "game.json", &engine, &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Searching backwards from position 0 can match only at the very start, so this checks
        // that the message begins with the scene's name.
        EXPECT_EQ(error.rfind("game.json: ", 0), 0u) << error;
    }
    // Both cases share this engine, so one check after the loop covers them both.
    EXPECT_TRUE(engine.roots().empty()) << "nothing was built";

    std::string error;
    auto build = loader.PrepareText(
        R"({"objects": [{"name": "A", "components": [{"type": "AudioSource", "fields": {"clip": "missing"}}]}]})",
        "game.json", &engine, &error);
    ASSERT_TRUE(build) << error;
    build(engine);
    const auto* source = engine.roots()[0]->GetComponent<AudioSource>();
    // The clip pointer must be set even without a sound file: the source holds a silent clip that
    // keeps the name asked for.
    ASSERT_TRUE(source && source->clip);
    EXPECT_EQ(source->clip->name, "missing");
    EXPECT_TRUE(source->clip->file.empty());
}

}  // namespace
}  // namespace engine
