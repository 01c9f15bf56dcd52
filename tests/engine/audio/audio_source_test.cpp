// Audio sources as state: what plays, for how long in real time at a pitch, how many times playback started, and
// what the output hears.
#include "engine/audio/AudioSource.h"

#include <cstdio>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Speakers.h"
#include "engine/core/Engine.h"

namespace engine {
namespace {

// Sixty of these make one second, the length of the fixture's clip, so the frame counts in the
// tests read as sixtieths of that clip.
constexpr double kFrame = 1.0 / 60;

// An output that writes down what it is told.
class RecordingOutput : public AudioOutput {
public:
    // Holds the calls in the order they came; comparing the whole list also catches a call too
    // many.
    std::vector<std::string> calls;

    std::shared_ptr<const AudioSamples> Decode(const AudioClip&, std::string*) override { return nullptr; }
    VoiceId Start(const AudioClip& clip, float gain, float pitch, bool loop) override {
        calls.push_back("start " + clip.name + " gain " + Number(gain) + " pitch " + Number(pitch) + (loop ? " loop" : ""));
        // Raised before it is returned, so the first voice is 1. In the recorded lines the voice
        // comes first and the value second: "gain 1 0" sets voice 1 to silence.
        return ++next_;
    }
    void Stop(VoiceId voice) override { calls.push_back("stop " + std::to_string(voice)); }
    void SetGain(VoiceId voice, float gain) override { calls.push_back("gain " + std::to_string(voice) + " " + Number(gain)); }
    void SetPitch(VoiceId voice, float pitch) override { calls.push_back("pitch " + std::to_string(voice) + " " + Number(pitch)); }
    void SetLoop(VoiceId voice, bool loop) override { calls.push_back("loop " + std::to_string(voice) + (loop ? " on" : " off")); }
    void SetPaused(bool paused) override { calls.push_back(paused ? "pause" : "resume"); }

private:
    // %g drops trailing zeros, so 0.5 and 1 read as written in the expected lines, where
    // std::to_string would give 0.500000.
    static std::string Number(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
        return text;
    }
    VoiceId next_ = 0;
};

// A name and a length are enough here, since playback is tested as time passing and no samples are
// needed.
std::shared_ptr<const AudioClip> Clip(std::string name, double seconds) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->duration = seconds;
    return clip;
}

// Runs a source inside a real engine, with time moved on by Frames(). No output is attached unless
// a test does so itself, so what plays and for how long is tested as plain state, without a sound
// device.
class AudioSourceTest : public ::testing::Test {
protected:
    AudioSourceTest() { engine.log().StartCapture(); }

    void Frames(int n, double dt = kFrame) {
        for (int i = 0; i < n; ++i) engine.RunFrame(dt);
    }

    Engine engine;
    SceneObject& object = engine.CreateObject("Sound");
    AudioSource& source = object.AddComponent<AudioSource>();
    std::shared_ptr<const AudioClip> second = Clip("second", 1.0);
};

TEST_F(AudioSourceTest, PlaysAreCountedAndANonLoopingClipEndsAfterItsLengthInRealTime) {
    source.clip = second;
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.plays(), 1);

    engine.clock().timeScale = 0;  // a paused game does not stop sounds: they run in real time
    // The clip lasts 60 frames, so it must still play after 59 and be over one frame later.
    Frames(59);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 59 * kFrame, 1e-9);
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0);

    source.Play();
    // Half the clip has passed when Play() is called again. Without a fresh start the clip would
    // end 30 frames later, well before the 59 checked below.
    Frames(30);
    source.Play();  // restarts from the beginning
    EXPECT_EQ(source.plays(), 3);
    Frames(59);
    EXPECT_TRUE(source.isPlaying()) << "the restart counts its length from the restart";
    Frames(1);
    EXPECT_FALSE(source.isPlaying());
}

TEST_F(AudioSourceTest, PitchScalesTheTimeAClipPlays) {
    struct Case {
        float pitch;
        int framesUntilEnd;
    };
    // A clip of one second takes 60 / |pitch| frames: 30 at 2, 120 at 0.5, 20 at 3. A pitch of -1
    // lasts as long as 1, so the size of the pitch counts and not its sign.
    const Case cases[] = {{2, 30}, {0.5f, 120}, {-1, 60}, {3, 20}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pitch);
        source.clip = second;
        source.SetPitch(c.pitch);
        source.Play();
        Frames(c.framesUntilEnd - 1);
        EXPECT_TRUE(source.isPlaying());
        Frames(1);
        EXPECT_FALSE(source.isPlaying());
    }

    source.SetPitch(1);
    source.Play();
    Frames(30);           // half the clip at pitch 1
    source.SetPitch(0.5f);  // the other half now takes twice as long
    // Half a second of clip is left, and at pitch 0.5 it takes 60 frames, 90 in all. The part
    // already played keeps its place when the pitch changes.
    Frames(59);
    EXPECT_TRUE(source.isPlaying());
    Frames(1);
    EXPECT_FALSE(source.isPlaying());

    source.SetPitch(0);  // held, never ends
    source.Play();
    Frames(600);
    EXPECT_TRUE(source.isPlaying());
    source.SetPitch(99);
    EXPECT_EQ(source.pitch(), AudioSource::kMaxPitch);
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingUntilStoppedOrTheLoopIsTurnedOff) {
    source.clip = second;
    source.SetLoop(true);
    source.Play();
    // 150 frames are 2.5 seconds: two full passes and half of a third, hence the time of 0.5. The
    // 30 frames after the loop is turned off finish that third pass.
    Frames(150);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.5, 1e-9);
    source.SetLoop(false);  // the pass that plays now is the last
    Frames(29);
    EXPECT_TRUE(source.isPlaying());
    Frames(1);
    EXPECT_FALSE(source.isPlaying());

    source.SetLoop(true);
    source.Play();
    source.Stop();
    EXPECT_FALSE(source.isPlaying());
    source.Play();
    // Deactivating ends the playback begun just above. The Play() that follows is refused with one
    // log line and is not counted, so plays() stays at 3.
    object.SetActive(false);
    EXPECT_FALSE(source.isPlaying()) << "an inactive source is silent";
    source.Play();
    EXPECT_EQ(source.plays(), 3) << "an inactive source does not start";
    const std::vector<LogLine> lines = engine.log().TakeCaptured();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].text, "AudioSource on /Sound: cannot play while the source is inactive or disabled");
}

TEST_F(AudioSourceTest, OneShotsPlayOnTopAndLeaveTheClipAlone) {
    source.clip = second;
    auto click = Clip("click", 0.1);
    // Two one-shots of the same clip overlap, and both count as plays. isPlaying() is true while
    // one of them sounds, but time() follows the source's own clip and stays 0.
    source.PlayOneShot(click);
    source.PlayOneShot(click);
    EXPECT_EQ(source.plays(), 2);
    EXPECT_EQ(source.clip, second);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(source.time(), 0) << "one-shots are not the clip";
    // Six frames are 0.1 seconds, the whole length of the click.
    Frames(6);
    EXPECT_FALSE(source.isPlaying());

    source.Play();
    for (int i = 0; i < 20; ++i) source.PlayOneShot(click);  // more than there are voices
    // 2 earlier one-shots, 1 Play() and 20 more one-shots: a start is counted even when it has to
    // take over a voice.
    EXPECT_EQ(source.plays(), 23);
    // Twelve frames are twice the length of a click, so what still plays must be the clip itself.
    Frames(12);
    EXPECT_TRUE(source.isPlaying()) << "the clip keeps its voice when one-shots crowd in";

    source.clip = nullptr;
    source.Play();
    source.PlayOneShot(nullptr);
    EXPECT_EQ(source.plays(), 23) << "nothing to play starts nothing";
}

TEST_F(AudioSourceTest, TheOutputHearsStartsStopsAndGainChanges) {
    auto output = std::make_shared<RecordingOutput>();
    SceneObject& host = engine.CreateObject("Audio");
    // Attached before Play(), so that the start is among the recorded calls.
    host.AddComponent<Speakers>().SetOutput(output);
    AudioMixer& mixer = host.AddComponent<AudioMixer>();
    ASSERT_TRUE(mixer.SetGroups({{"Master", "", "", 0}, {"SFX", "Master", "SFX Volume", 0}}));
    source.mixer = mixer.handleAs<AudioMixer>();
    source.outputGroup = "SFX";
    source.SetVolume(0.5f);
    source.clip = second;
    source.SetLoop(true);

    source.Play();
    Frames(1);
    // The source is not touched here; its voice has to follow because the group's gain is part of
    // what it sends out. At the floor, 0.5 * 0 gives the recorded 0.
    mixer.SetFloat("SFX Volume", -80);
    Frames(1);
    source.SetPitch(2);
    source.Stop();
    engine.SetPause(true);
    // One gain line for two frames: a gain that has not changed is not sent again. The pitch, stop
    // and pause are heard without another frame being run.
    EXPECT_EQ(output->calls, (std::vector<std::string>{"start second gain 0.5 pitch 1 loop", "gain 1 0",
                                                       "pitch 1 2", "stop 1", "pause"}));
}

}  // namespace
}  // namespace engine
