// Sound through SDL2_mixer on SDL's dummy audio device (it plays in real time, into nothing): the pitch copies made
// once and kept, a negative pitch reversed, voices that end, hold, loop and stop as told; a sound asked for while the
// device is still opening, and clips decoded on their first play; and no device at all is one line and silence.
#include "engine/backend/sdl/MixerOutput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "engine/audio/AudioClipLibrary.h"
#include "tests/support/ShippedAssets.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::sdl::MixerClip;
using engine::sdl::MixerOutput;
using namespace std::chrono_literals;

const std::filesystem::path kSounds = test::ShippedAssets() / "sounds";

struct MixerOutputTest : testing::Test {
    MixerOutputTest() : sounds(kSounds, "assets/sounds") {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        output.emplace([this](const std::string& line) { lines.push_back(line); });
        sounds.DecodeWith(*output);
    }
    ~MixerOutputTest() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }
    const MixerClip& Clip(std::string_view name) { return dynamic_cast<const MixerClip&>(*sounds.Find(name)->samples); }

    std::vector<std::string> lines;
    engine::AudioClipLibrary sounds;
    std::optional<MixerOutput> output;
};

TEST_F(MixerOutputTest, APitchIsACopyMadeOnceAndKept) {
    ASSERT_TRUE(output->ok()) << testing::PrintToString(lines);
    EXPECT_THAT(sounds.problems(), testing::IsEmpty());
    const MixerClip& clip = Clip("win");
    const auto own = clip.AtPitch(1);
    EXPECT_EQ(clip.AtPitch(0), own);  // held voices keep their samples
    EXPECT_EQ(clip.AtPitch(1.004f), own);
    const auto fast = clip.AtPitch(2);
    ASSERT_TRUE(fast);
    EXPECT_NEAR(fast->seconds, own->seconds / 2, 0.01);
    EXPECT_EQ(clip.AtPitch(2.001f), fast);
    EXPECT_NEAR(clip.AtPitch(0.5f)->seconds, own->seconds * 2, 0.01);
    EXPECT_EQ(clip.pitches(), 2u);

    // Backwards: the last frame first.
    const auto back = clip.AtPitch(-1);
    ASSERT_TRUE(back);
    const size_t frame = static_cast<size_t>(clip.device().FrameBytes());
    const Mix_Chunk& forward = *own->chunk;
    const Mix_Chunk& reversed = *back->chunk;
    ASSERT_NEAR(static_cast<double>(reversed.alen), static_cast<double>(forward.alen), 64.0 * frame);
    // Somewhere in the middle (where the clip is loud), frame i of one is frame n-1-i of the other, give or take
    // the resampler's few frames of delay.
    const size_t frames = reversed.alen / frame, i = frames / 3;
    bool found = false;
    for (size_t shift = 0; shift < 64 && !found; ++shift)
        found = std::memcmp(reversed.abuf + i * frame, forward.abuf + (frames - 1 - i - shift) * frame, frame) == 0;
    EXPECT_TRUE(found);
}

TEST_F(MixerOutputTest, PitchCopiesAreBoundedAndOnlyUnusedOnesGo) {
    const MixerClip& clip = Clip("button");
    std::vector<std::shared_ptr<const MixerClip::Samples>> held;
    for (size_t i = 0; i < MixerClip::kMaxPitches; ++i) held.push_back(clip.AtPitch(1.5f + 0.1f * static_cast<float>(i)));
    EXPECT_EQ(clip.pitches(), MixerClip::kMaxPitches);
    EXPECT_EQ(clip.AtPitch(2.9f), nullptr);  // every copy is in use
    held[3].reset();
    EXPECT_NE(clip.AtPitch(2.9f), nullptr);
    EXPECT_EQ(clip.pitches(), MixerClip::kMaxPitches);
}

TEST_F(MixerOutputTest, VoicesEndHoldLoopAndStop) {
    const auto& tap = *sounds.Find("key_tap");  // 0.07 s
    const engine::VoiceId once = output->Start(tap, 1, 1, false);
    const engine::VoiceId held = output->Start(tap, 1, 0, false);
    const engine::VoiceId looped = output->Start(tap, 1, 1.5f, true);
    const engine::VoiceId slow = output->Start(tap, 1, 1, false);
    for (engine::VoiceId id : {once, held, looped, slow}) {
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(output->Playing(id));
    }
    output->SetPitch(slow, -0.25f);  // four times as long, backwards, from where it is
    std::this_thread::sleep_for(200ms);
    EXPECT_FALSE(output->Playing(once));
    EXPECT_TRUE(output->Playing(held));
    EXPECT_TRUE(output->Playing(looped));
    EXPECT_TRUE(output->Playing(slow));
    output->SetLoop(looped, false);  // ends with the pass it is in
    output->SetPitch(held, 1);       // moves again, and ends
    std::this_thread::sleep_for(250ms);
    EXPECT_FALSE(output->Playing(looped));
    EXPECT_FALSE(output->Playing(held));
    EXPECT_FALSE(output->Playing(slow));

    const engine::VoiceId music = output->Start(*sounds.Find("music"), 0.5f, 1, true);
    output->SetPaused(true);
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(output->Playing(music));
    output->SetPaused(false);
    output->Stop(music);
    EXPECT_FALSE(output->Playing(music));
    output->Stop(music);  // twice, and an id never handed out: nothing happens
    output->SetGain(999999, 1);
    EXPECT_THAT(lines, testing::IsEmpty());
}

TEST_F(MixerOutputTest, ADamagedSoundIsOneLineAndTheOthersPlay) {
    // A file gone between listing and decoding, and the front of a real Ogg file with its stream cut off.
    engine::TempFolder folder = test::NewTempFolder();
    std::filesystem::copy_file(kSounds / "button.ogg", folder / "button.ogg");
    std::filesystem::copy_file(kSounds / "button.ogg", folder / "gone.ogg");
    std::filesystem::copy_file(kSounds / "music.ogg", folder / "cut.ogg");
    std::filesystem::resize_file(folder / "cut.ogg", 6000);
    engine::AudioClipLibrary damaged(folder.path(), "sounds");
    std::filesystem::remove(folder / "gone.ogg");
    damaged.DecodeWith(*output);

    const auto button = damaged.Find("button");
    ASSERT_TRUE(button && button->samples);
    EXPECT_TRUE(output->Playing(output->Start(*button, 1, 1, false)));
    const auto gone = damaged.Find("gone");
    ASSERT_TRUE(gone);
    EXPECT_EQ(gone->samples, nullptr);
    EXPECT_NE(output->Start(*gone, 1, 1, false), 0u);  // a voice nobody hears, as without a device
    // Whatever the decoder makes of the cut stream, it plays or is refused, and nothing breaks.
    if (const auto cut = damaged.Find("cut")) output->Stop(output->Start(*cut, 1, 2, true));

    EXPECT_THAT(damaged.problems(), testing::Contains(testing::HasSubstr("sounds/gone.ogg: cannot be read")));
    EXPECT_LE(damaged.problems().size(), 2u) << testing::PrintToString(damaged.problems());
    for (const std::string& line : damaged.problems()) EXPECT_THAT(line, testing::Not(testing::ContainsRegex("-[0-9]")));
}

TEST(MixerOutputOpening, ASoundAskedForAtOnceIsHeardAndClipsAreDecodedOnFirstPlayOnce) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    std::vector<std::string> lines;
    engine::TempFolder folder = test::NewTempFolder();
    std::filesystem::copy_file(kSounds / "music.ogg", folder / "music.ogg");
    std::filesystem::copy_file(kSounds / "button.ogg", folder / "gone.ogg");
    const engine::AudioClipLibrary sounds(folder.path(), "sounds");  // nothing decoded up front
    std::filesystem::remove(folder / "gone.ogg");  // gone between listing and its first play
    {
        MixerOutput output([&](const std::string& line) { lines.push_back(line); });
        // The first call comes while the device may still be opening on its thread: it waits and plays.
        const auto music = sounds.Find("music");
        ASSERT_TRUE(music);
        const engine::VoiceId first = output.Start(*music, 1, 1, true);
        EXPECT_TRUE(output.Playing(first));
        EXPECT_EQ(music->samples, nullptr);  // the output keeps what it decoded
        const engine::VoiceId again = output.Start(*music, 1, 1.5f, true);
        EXPECT_TRUE(output.Playing(again));
        const auto gone = sounds.Find("gone");
        ASSERT_TRUE(gone);
        EXPECT_TRUE(lines.empty());
        for (int i = 0; i < 2; ++i) EXPECT_FALSE(output.Playing(output.Start(*gone, 1, 1, false)));
        output.Stop(first);
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    // The lost sound is one line, said when it was first asked for.
    ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
    EXPECT_THAT(lines[0], testing::HasSubstr("\"gone\" (gone.ogg) cannot be read"));
}

TEST(MixerOutputWithoutDevice, IsOneLineAndSilence) {
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "no-such-driver");
    std::vector<std::string> lines;
    {
        MixerOutput output([&](const std::string& line) { lines.push_back(line); });
        EXPECT_FALSE(output.ok());
        engine::AudioClipLibrary sounds(kSounds, "assets/sounds");
        sounds.DecodeWith(output);
        EXPECT_THAT(sounds.problems(), testing::IsEmpty());
        const auto clip = sounds.Find("win");
        EXPECT_EQ(clip->samples, nullptr);
        const engine::VoiceId voice = output.Start(*clip, 1, 1, false);
        EXPECT_NE(voice, 0u);
        output.SetPitch(voice, 2);
        output.SetPaused(true);
        output.Stop(voice);
    }
    SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_THAT(lines[0], testing::HasSubstr("no audio device"));
    EXPECT_THAT(lines[0], testing::HasSubstr("without sound"));
}

}  // namespace
