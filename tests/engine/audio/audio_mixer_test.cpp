// The mixer's exposed parameters in decibels and the group gains derived from them.
#include "engine/audio/AudioMixer.h"

#include <limits>

#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

// Starts each test with a small tree: Master at the root, with Music at 0 dB and SFX at -6 dB
// below it, each with its own parameter. The members are initialised in the order they are
// declared, so the engine exists before the object and the object before the mixer, and all three
// before the constructor body uses them.
class AudioMixerTest : public ::testing::Test {
protected:
    AudioMixerTest() {
        // Captured from the start, so that a test can check exactly which refusals were logged.
        engine.log().StartCapture();
        EXPECT_TRUE(mixer.SetGroups({{"Master", "", "Master Volume", 0},
                                     {"Music", "Master", "Music Volume", 0},
                                     {"SFX", "Master", "SFX Volume", -6}}));
    }

    Engine engine;
    SceneObject& object = engine.CreateObject("Mixer");
    AudioMixer& mixer = object.AddComponent<AudioMixer>();
};

TEST_F(AudioMixerTest, ParametersAreSetReadAndClearedInDecibels) {
    EXPECT_EQ(mixer.GetFloat("Music Volume"), 0.0f);
    EXPECT_EQ(mixer.GetFloat("SFX Volume"), -6.0f) << "an unset parameter reads its group's authored volume";

    EXPECT_TRUE(mixer.SetFloat("Music Volume", -80));
    EXPECT_EQ(mixer.GetFloat("Music Volume"), -80.0f);
    EXPECT_TRUE(mixer.SetFloat("SFX Volume", -200));
    EXPECT_EQ(mixer.GetFloat("SFX Volume"), AudioMixer::kMinDecibels) << "clamped to the floor";
    EXPECT_TRUE(mixer.SetFloat("Master Volume", 40));
    EXPECT_EQ(mixer.GetFloat("Master Volume"), AudioMixer::kMaxDecibels);
    // The JSON shows the values after clamping: 40 became 20 and -200 became -80.
    EXPECT_EQ(mixer.ParametersJson(), (nlohmann::json{{"Master Volume", 20.0}, {"Music Volume", -80.0}, {"SFX Volume", -80.0}}));

    // Clearing brings back the authored -6, not 0 and not the value set before.
    EXPECT_TRUE(mixer.ClearFloat("SFX Volume"));
    EXPECT_EQ(mixer.GetFloat("SFX Volume"), -6.0f);

    EXPECT_FALSE(mixer.SetFloat("Musik Volume", 0));
    // NaN compares false with both limits, so it has to be refused outright; clamping cannot bring
    // it into range.
    EXPECT_FALSE(mixer.SetFloat("Music Volume", std::numeric_limits<float>::quiet_NaN()));
    EXPECT_EQ(mixer.GetFloat("Music Volume"), -80.0f) << "a refused value changes nothing";
    EXPECT_FALSE(mixer.GetFloat("Musik Volume"));
    EXPECT_FALSE(mixer.ClearFloat("Musik Volume"));
    // Four calls were refused but two lines are expected: reading or clearing an unknown parameter
    // reports through its result and adds no line.
    const std::vector<LogLine> lines = engine.log().TakeCaptured();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].text, "AudioMixer on /Mixer: no exposed parameter \"Musik Volume\"");
    EXPECT_EQ(lines[1].text, "AudioMixer on /Mixer: \"Music Volume\" cannot be set to NaN");
}

TEST_F(AudioMixerTest, GroupGainsFollowTheirParametersDownTheTree) {
    EXPECT_FLOAT_EQ(mixer.GroupGain("Music"), 1);
    // Decibels become a factor by 10^(dB / 20), so -6 gives about 0.501. With Master at -20, a
    // factor of 0.1, SFX drops to 0.1 * 0.501 = 0.0501.
    EXPECT_NEAR(mixer.GroupGain("SFX"), 0.501187f, 1e-5) << "-6 dB is about half";
    mixer.SetFloat("Master Volume", -20);
    EXPECT_NEAR(mixer.GroupGain("Music"), 0.1f, 1e-6) << "a parent's volume reaches its children";
    EXPECT_NEAR(mixer.GroupGain("SFX"), 0.0501187f, 1e-6);
    // The formula would give 0.0001 for -80 dB, but the floor counts as exactly 0.
    mixer.SetFloat("Music Volume", -80);
    EXPECT_EQ(mixer.GroupGain("Music"), 0) << "the floor is silence";
    // An unknown group leaves the sound as it is instead of silencing it.
    EXPECT_EQ(mixer.GroupGain("Nowhere"), 1);

    // A source hears its group: mute, volume and group gain multiply.
    AudioSource& source = object.AddComponent<AudioSource>();
    source.mixer = mixer.handleAs<AudioMixer>();
    source.outputGroup = "SFX";
    source.SetVolume(0.5f);
    EXPECT_NEAR(source.EffectiveGain(), 0.5f * 0.0501187f, 1e-6);
    // The source must follow the mixer at once, back from about 0.025 to 0.25, with no call on the
    // source itself.
    mixer.ClearFloat("Master Volume");
    EXPECT_NEAR(source.EffectiveGain(), 0.5f * 0.501187f, 1e-5);
    source.mute = true;
    EXPECT_EQ(source.EffectiveGain(), 0);
}

TEST_F(AudioMixerTest, GroupsThatDoNotMakeATreeAreRefused) {
    struct Case {
        std::vector<AudioMixerGroup> groups;
        const char* message;
    };
    // Each list breaks one rule. In the cycle of A and B both parents exist, so looking up parent
    // names is not enough; the chain of ancestors has to be followed.
    const Case cases[] = {
        {{{"", "", "", 0}}, "groups[0] has no name"},
        {{{"A", "", "", 0}, {"A", "", "", 0}}, "group \"A\" is declared twice"},
        {{{"A", "", "V", 0}, {"B", "", "V", 0}}, "parameter \"V\" is exposed twice"},
        {{{"A", "Z", "", 0}}, "group \"A\" has no parent \"Z\""},
        {{{"A", "B", "", 0}, {"B", "A", "", 0}}, "group \"A\" is its own ancestor"},
        {{{"A", "", "", std::numeric_limits<float>::infinity()}}, "group \"A\" has a volume that is not a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string error;
        // The check needs no mixer and gives the reason as text; SetGroups must then refuse the
        // same list.
        EXPECT_FALSE(AudioMixer::CheckGroups(c.groups, nullptr, &error));
        EXPECT_EQ(error, c.message);
        EXPECT_FALSE(mixer.SetGroups(c.groups));
    }
    // Checked after the whole loop, so a refused list that replaced even part of the tree would
    // show here.
    EXPECT_EQ(mixer.groups().size(), 3u) << "the groups stay as they were";
    EXPECT_EQ(mixer.GetFloat("SFX Volume"), -6.0f);
}

}  // namespace
}  // namespace engine
