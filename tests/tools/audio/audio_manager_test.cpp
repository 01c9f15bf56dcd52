/*
 * Drives the audio manager through a real engine, advanced by hand in frames of fixed length, so
 * that every time in an expectation can be counted in frames. Each test starts sounds from clips
 * made in code, runs frames, and then reads the source through its handle, the manager's lists or
 * the options it passed in. The manager is reached through static calls that take the engine, so a
 * fresh engine per test also means fresh lists. One test puts a recording output behind the
 * scene's speakers to see what is sent on to be heard.
 */
#include "tools/audio/AudioManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Speakers.h"
#include "engine/backend/AudioOutput.h"
#include "engine/core/Engine.h"
#include "tests/support/MadeClip.h"
#include "tests/tools/support/FrameProbe.h"

namespace CorvelTools {
namespace {

using Options = AudioManager::AudioPlayOptions;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using test::MadeClip;

class AudioManagerTest : public ::testing::Test {
protected:
    // Capture starts before any test body runs, so a test can count the log lines exactly and read
    // their text and level.
    AudioManagerTest() { engine.log().StartCapture(); }

    // Frames of 0.1 s of real time (and, at time scale 1, of scaled time).
    void Frames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(0.1);
    }

    engine::Engine engine;
    // The lengths are chosen against the 0.1 s frame: this clip lasts five frames and the music
    // thirty.
    std::shared_ptr<const engine::AudioClip> click = MadeClip("click", 0.5);
    std::shared_ptr<const engine::AudioClip> music = MadeClip("music", 3);
};

TEST_F(AudioManagerTest, PlayWithoutOptionsPlaysOnceFlatAtTheOriginAndGoesAfterTheClipsLength) {
    // The handle turns false once its source has gone, which is how these tests tell a live sound
    // from a finished one. It must be checked before it is dereferenced.
    const engine::Handle<engine::AudioSource> source = AudioManager::Play(engine, click);
    ASSERT_TRUE(source);
    EXPECT_EQ(source->object().name(), "click");
    EXPECT_EQ(source->object().position, (engine::Vec3{0, 0, 0}));
    EXPECT_EQ(source->clip, click);
    EXPECT_FLOAT_EQ(source->volume(), 1);
    EXPECT_FLOAT_EQ(source->pitch(), 1);
    EXPECT_FALSE(source->loop());
    EXPECT_TRUE(source->isPlaying());

    Frames(4);
    EXPECT_TRUE(source);
    Frames(2);  // past 0.5 s
    EXPECT_FALSE(source);
    EXPECT_EQ(AudioManager::AudioSources(engine).size(), 1u);  // its entry stays, skipped by the lists
    EXPECT_THAT(AudioManager::GetNoneLoopAudioSources(engine), IsEmpty());
}

TEST_F(AudioManagerTest, OptionsAreAppliedAndTheLengthIsWrittenBackIntoThem) {
    engine::SceneObject& board = engine.CreateObject("Board");
    auto options = std::make_shared<Options>();
    options->position = {1, 2, 3};
    options->volume = 0.25f;
    options->pitch = 2;
    options->parent = board.handle();
    const engine::Handle<engine::AudioSource> source = AudioManager::Play(engine, click, options);
    // The value written back is the clip's plain length: 0.5 s, not the 0.25 s that playing at
    // pitch 2 would suggest.
    EXPECT_FLOAT_EQ(options->destroyTime, 0.5f);
    EXPECT_EQ(source->object().parent(), &board);
    EXPECT_EQ(source->object().position, (engine::Vec3{1, 2, 3}));
    EXPECT_FLOAT_EQ(source->volume(), 0.25f);
    EXPECT_FLOAT_EQ(source->pitch(), 2);

    // A destroy time of its own wins over the clip's length.
    auto shortened = std::make_shared<Options>();
    shortened->destroyTime = 0.15f;
    const engine::Handle<engine::AudioSource> cut = AudioManager::Play(engine, music, shortened);
    // Two frames make 0.2 s, past the 0.15 s asked for but far short of the music's 3 s, so only
    // the destroy time can have ended it.
    Frames(2);
    EXPECT_FALSE(cut);
}

TEST_F(AudioManagerTest, ALoopWithoutDestroyTimeStaysAndIsListedAsLooping) {
    auto options = std::make_shared<Options>();
    options->loop = true;
    const engine::Handle<engine::AudioSource> loop = AudioManager::Play(engine, click, options);
    const engine::Handle<engine::AudioSource> once = AudioManager::Play(engine, music);
    EXPECT_EQ(options->destroyTime, 0);
    // Four seconds: the click's length eight times over, and past the 3 s after which the sound
    // that does not loop goes.
    Frames(40);
    ASSERT_TRUE(loop);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_THAT(AudioManager::GetLoopAudioSources(engine), ElementsAre(loop));
    EXPECT_THAT(AudioManager::GetNoneLoopAudioSources(engine), IsEmpty());  // `once` has gone
    EXPECT_FALSE(once);
}

TEST_F(AudioManagerTest, TheCallbackRunsOnceWhenTheSoundHasEndedAndTakesItOffTheList) {
    std::vector<int> endedAtFrame;
    int frame = 0;
    auto options = std::make_shared<Options>();
    // The callback captures the counter by reference, and the loops below use that same counter,
    // so it records the number of the frame in which it ran.
    options->callback = [&] { endedAtFrame.push_back(frame); };
    const engine::Handle<engine::AudioSource> source = AudioManager::Play(engine, click, options);
    for (frame = 1; frame <= 10; ++frame) engine.RunFrame(0.1);
    // Ten frames ran and there is a single entry, so the callback did not repeat in frames 6 to
    // 10. Unlike a sound without a callback, this one leaves no entry behind.
    ASSERT_THAT(endedAtFrame, ElementsAre(5));  // 0.5 s of sound in frames of 0.1 s
    EXPECT_THAT(AudioManager::AudioSources(engine), IsEmpty());

    // Also when the sound's object is destroyed first, and never in the frame it started in.
    endedAtFrame.clear();
    // Back to 0 so that a callback made from inside Play or Destroy would record 0; the expected 1
    // shows it waits for the next frame.
    frame = 0;
    auto early = std::make_shared<Options>();
    early->loop = true;
    early->callback = [&] { endedAtFrame.push_back(frame); };
    const engine::Handle<engine::AudioSource> looped = AudioManager::Play(engine, music, early);
    engine.Destroy(looped->object());
    for (frame = 1; frame <= 3; ++frame) engine.RunFrame(0.1);
    EXPECT_THAT(endedAtFrame, ElementsAre(1));
}

TEST_F(AudioManagerTest, WithTheHostPresentPitchesFollowTheTimeScaleInTheFrameItChanges) {
    // Called for its effect: the host has to exist for pitches to follow the time scale, and Play
    // alone does not bring it.
    AudioManager::Instance(engine);
    auto fast = std::make_shared<Options>();
    fast->pitch = 2;
    fast->loop = true;
    const engine::Handle<engine::AudioSource> a = AudioManager::Play(engine, music, fast);
    // Both sounds can share one options object because a loop leaves its destroyTime at 0. Without
    // the loop, the first Play would write the music's 3 s there, and the click would then take
    // that as a destroy time of its own.
    const engine::Handle<engine::AudioSource> b = AudioManager::Play(engine, click, fast);
    Frames(1);
    EXPECT_FLOAT_EQ(a->pitch(), 2);  // no change of the time scale yet

    // Each scale in turn, 0 among them: no fixed step runs while game time stands still, yet the sounds must hold.
    for (const double scale : {0.5, 0.0, 1.0, 0.0, 0.25}) {
        SCOPED_TRACE("time scale " + std::to_string(scale));
        engine.clock().timeScale = scale;
        Frames(1);
        // The scale replaces the pitch and does not multiply it: at 0.5 a sound started with pitch
        // 2 is at 0.5, not 1.
        EXPECT_FLOAT_EQ(a->pitch(), static_cast<float>(scale));
        EXPECT_FLOAT_EQ(b->pitch(), static_cast<float>(scale));
        EXPECT_FLOAT_EQ(AudioManager::Instance(engine).lastTimeScale(), static_cast<float>(scale));
    }

    // Set from inside a frame, by game code, it reaches the sounds before that frame is over.
    engine::SceneObject& game = engine.CreateObject("Game");
    auto& probe = game.AddComponent<testing::FrameProbe>();
    probe.onFrame = [&] { engine.clock().timeScale = 0; };
    Frames(1);
    EXPECT_FLOAT_EQ(a->pitch(), 0);

    // Held for good: five seconds at scale 0 keep the pitch at 0.
    probe.onFrame = nullptr;
    Frames(50);
    EXPECT_FLOAT_EQ(a->pitch(), 0);
    EXPECT_TRUE(a->isPlaying());
}

TEST_F(AudioManagerTest, WithoutTheHostPitchesAreLeftAlone) {
    const engine::Handle<engine::AudioSource> source = AudioManager::Play(engine, music);
    engine.clock().timeScale = 0.5;
    Frames(2);
    EXPECT_FLOAT_EQ(source->pitch(), 1);
}

// An output that keeps what it was asked to play.
class ListeningOutput final : public engine::AudioOutput {
public:
    std::shared_ptr<const engine::AudioSamples> Decode(const engine::AudioClip&, std::string*) override { return {}; }
    engine::VoiceId Start(const engine::AudioClip& clip, float gain, float pitch, bool loop) override {
        started.push_back(clip.name + " gain " + std::to_string(gain) + " pitch " + std::to_string(pitch) +
                          (loop ? " loop" : ""));
        // Ids are the count of starts so far, so the first voice is 1, the number the test later
        // expects to see stopped.
        return static_cast<engine::VoiceId>(started.size());
    }
    void Stop(engine::VoiceId voice) override { stopped.push_back(static_cast<int>(voice)); }
    void SetGain(engine::VoiceId, float) override {}
    void SetPitch(engine::VoiceId, float pitch) override { pitches.push_back(pitch); }
    void SetLoop(engine::VoiceId, bool) override {}
    void SetPaused(bool) override {}

    std::vector<std::string> started;
    std::vector<int> stopped;
    std::vector<float> pitches;
};

TEST_F(AudioManagerTest, SoundsReachTheOutputOfTheScenesSpeakers) {
    auto output = std::make_shared<ListeningOutput>();
    engine.CreateObject("Speakers").AddComponent<engine::Speakers>().SetOutput(output);
    AudioManager::Instance(engine);
    auto options = std::make_shared<Options>();
    options->volume = 0.5f;
    options->loop = true;
    const engine::Handle<engine::AudioSource> source = AudioManager::Play(engine, music, options);
    // No frame has run yet, so the output is told during Play itself. The six decimals come from
    // std::to_string.
    EXPECT_THAT(output->started, ElementsAre("music gain 0.500000 pitch 1.000000 loop"));
    engine.clock().timeScale = 0.5;
    Frames(1);
    // Exactly one pitch change: the initial pitch travels with the start and is not sent again.
    EXPECT_THAT(output->pitches, ElementsAre(0.5f));
    engine.Destroy(source->object());
    Frames(1);
    EXPECT_THAT(output->stopped, ElementsAre(1));
}

TEST_F(AudioManagerTest, NoClipLogsTheLineAndMakesNothing) {
    // Counted beforehand, since a failed Play must not leave an empty object among the scene's
    // roots.
    const size_t roots = engine.roots().size();
    EXPECT_FALSE(AudioManager::Play(engine, nullptr));
    EXPECT_EQ(engine.roots().size(), roots);
    ASSERT_EQ(engine.log().captured().size(), 1u);
    EXPECT_EQ(engine.log().captured()[0].text, "No Audio Clip Given");
    EXPECT_EQ(engine.log().captured()[0].level, engine::LogLevel::Error);
}

TEST_F(AudioManagerTest, AStartTimeAheadOnTheAudioClockWaitsForIt) {
    std::vector<int> ended;
    auto options = std::make_shared<Options>();
    // Falls between two frames: after three the audio clock has moved 0.3 s and the sound still
    // waits, after the fourth 0.4 s and it plays. The destroy time of 1 s lies beyond both checks.
    options->startTime = 0.35f;
    options->loop = true;
    options->destroyTime = 1;
    options->callback = [&] { ended.push_back(1); };
    engine.clock().timeScale = 0;  // the audio clock runs in real time
    const engine::Handle<engine::AudioSource> later = AudioManager::Play(engine, click, options);
    EXPECT_FALSE(later->isPlaying());
    Frames(3);
    EXPECT_FALSE(later->isPlaying());
    EXPECT_THAT(ended, IsEmpty());  // not playing yet is not ended
    Frames(1);
    EXPECT_TRUE(later->isPlaying());
}

TEST_F(AudioManagerTest, AfterASceneLoadTheOldScenesSoundsAreSkipped) {
    // The builder hands back a function that adds nothing, so any sound found after the load could
    // only come from the old scene.
    engine.SetSceneBuilder(1, [](int, std::string*) { return std::function<void(engine::Engine&)>([](engine::Engine&) {}); });
    auto options = std::make_shared<Options>();
    options->loop = true;
    AudioManager::Play(engine, music, options);
    ASSERT_TRUE(engine.LoadScene(0));
    // The old entry is still counted here, but its source went with the scene, so the list of
    // loops leaves it out.
    EXPECT_EQ(AudioManager::AudioSources(engine).size(), 1u);
    EXPECT_THAT(AudioManager::GetLoopAudioSources(engine), IsEmpty());
}

}  // namespace
}  // namespace CorvelTools
