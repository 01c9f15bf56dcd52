// Sound file facts read through libsndfile from real files (written by libsndfile here), damaged and foreign files
// refused with a reason, and the clip library built from a folder of them.
#include "engine/audio/AudioFileInfo.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/audio/AudioClipLibrary.h"
#include "tests/support/FileText.h"
#include "tests/support/TempFolder.h"

// libsndfile 1.2.0 does not free the Vorbis header it was reading when an Ogg Vorbis stream turns out damaged: a
// few kilobytes once per damaged file, allocated inside libvorbis. The leak checker is told of that library by its
// module name, which it knows without a symbolizer (a function name holds only where one is installed). Only blocks
// allocated inside libvorbis are let go: a sound the game forgets to close is still reported by its own allocations.
extern "C" const char* __lsan_default_suppressions() { return "leak:libvorbis.so\n"; }

namespace engine {
namespace {

using ::testing::EndsWith;
using ::testing::StartsWith;

// Gives the tests a temp folder to fill. Write() has libsndfile encode a tone there and also hands
// back the file's bytes, so the same sound can be read by path, read from memory or cut short.
// Put() stores bytes as they are, for files that no encoder would write.
class AudioFileInfoTest : public ::testing::Test {
protected:
    // A tone of `frames` frames written by libsndfile in `format`; the file's bytes.
    std::string Write(const std::string& name, int format, int rate, int channels, sf_count_t frames) {
        // Zeroed first, as sf_open takes the rate, channels and format for a new file from this
        // struct.
        SF_INFO info{};
        info.samplerate = rate;
        info.channels = channels;
        info.format = format;
        const std::filesystem::path path = dir_ / name;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        EXPECT_NE(file, nullptr) << sf_strerror(nullptr);
        // ASSERT_NE cannot be used in a function that returns a value, so the failure is recorded
        // above and the null handle is kept from the calls below.
        if (!file) return {};
        // libsndfile counts frames here while the buffer holds interleaved samples: 12000 stereo
        // frames need 24000 floats.
        std::vector<float> samples(static_cast<size_t>(frames * channels));
        // A peak of 0.25 stays well inside the -1 to 1 range of float samples, so nothing clips.
        for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.25f * std::sin(static_cast<float>(i) * 0.05f);
        EXPECT_EQ(sf_writef_float(file, samples.data(), frames), frames);
        // Closing writes out what is buffered and completes the header; the file must not be read
        // back before this.
        sf_close(file);
        return ::test::ReadFile(path).value_or("");
    }

    void Put(const std::string& name, const std::string& bytes) { ::test::WriteFile(dir_ / name, bytes); }

    const TempFolder dir_ = ::test::NewTempFolder("kalimor-sounds-");
};

TEST_F(AudioFileInfoTest, ReadsTheFactsOfEachKindOfSound) {
    struct Case {
        const char* name;
        int format;
        int rate, channels;
        sf_count_t frames;
        AudioFormat expected;
    };
    // Vorbis and Opus change the sample values but must keep the exact frame count, so the lossy
    // kinds face the same checks as WAV. Opus is written at 48000 Hz, a rate the codec supports
    // directly.
    const Case cases[] = {
        {"pcm16.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 2, 12000, AudioFormat::Wav},
        {"float.wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, 22050, 1, 2205, AudioFormat::Wav},
        {"tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, 33075, AudioFormat::OggVorbis},
        {"voice.opus", SF_FORMAT_OGG | SF_FORMAT_OPUS, 48000, 2, 96000, AudioFormat::OggOpus},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string bytes = Write(c.name, c.format, c.rate, c.channels, c.frames);
        std::string error;
        // Both ways in, by path and from memory, must agree on the same content.
        for (const auto& info : {ReadAudioFileInfo(dir_ / c.name, &error), ReadAudioFileInfoFromBytes(bytes, &error)}) {
            ASSERT_TRUE(info) << error;
            EXPECT_EQ(info->format, c.expected);
            EXPECT_EQ(info->sampleRate, c.rate);
            EXPECT_EQ(info->channels, c.channels);
            EXPECT_EQ(info->frames, static_cast<uint64_t>(c.frames));
            // Both sides divide the same whole numbers, so even a length such as 33075 / 44100 can
            // be compared this strictly.
            EXPECT_DOUBLE_EQ(info->duration, static_cast<double>(c.frames) / c.rate);
        }
    }
}

TEST_F(AudioFileInfoTest, DamagedAndForeignFilesAreRefusedWithAReason) {
    const std::string wav = Write("whole.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 8000);
    const std::string flac = Write("tone.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, 800);
    const std::string ogg = Write("tone.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 1, 4410);
    struct Case {
        const char* what;
        std::string bytes;
        const char* reason;
    };
    // The cuts are chosen by header layout. A plain WAV format chunk ends at byte 36 (12 + 8 +
    // 16), so 30 bytes stop inside it. The first Vorbis page takes 58 bytes, so 60 leave the
    // second page barely begun. The FLAC file is whole and readable, and is refused for its kind
    // alone.
    const Case cases[] = {
        {"empty", "", "cannot be read as a sound: "},
        {"text", "ID3\x03 this is no sound at all, only some words", "cannot be read as a sound: "},
        {"a WAV header cut short", wav.substr(0, 30), "cannot be read as a sound: "},
        {"an Ogg stream cut after its first page", ogg.substr(0, 60), "cannot be read as a sound: "},
        {"another kind of sound", flac, "is a FLAC (Free Lossless Audio Codec) file; sounds are WAV or Ogg"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(ReadAudioFileInfoFromBytes(c.bytes, &error));
        // The start alone is compared, since the rest of most reasons is libsndfile's own wording.
        EXPECT_THAT(error, StartsWith(c.reason));
        // A reason is placed after a file name in the library's problem list, so it has to be one
        // line without a closing full stop.
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
        EXPECT_NE(error.back(), '.') << error;
    }
    std::string error;
    // A missing file is reported with the same opening words as a damaged one.
    EXPECT_FALSE(ReadAudioFileInfo(dir_ / "absent.wav", &error));
    EXPECT_THAT(error, StartsWith("cannot be read as a sound: "));

    // A WAV file that lost the end of its samples still plays what is there.
    const auto cut = ReadAudioFileInfoFromBytes(wav.substr(0, wav.size() - 8000), &error);
    ASSERT_TRUE(cut) << error;
    // Dropping 8000 bytes of 16-bit mono takes away 4000 of the 8000 frames, which leaves half a
    // second at 8000 Hz.
    EXPECT_DOUBLE_EQ(cut->duration, 0.5);
}

TEST_F(AudioFileInfoTest, TheClipLibraryNamesClipsByFileAndKeepsUnreadableOrMissingOnesSilent) {
    Write("click.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 2205);
    Write("win.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 88200);
    Put("broken.ogg", "OggS garbage");
    Put("notes.txt", "not a sound");
    std::vector<std::string> reported;
    AudioClipLibrary clips(dir_.path(), "assets/sounds", [&](const std::string& line) { reported.push_back(line); });

    EXPECT_EQ(clips.Names(), (std::vector<std::string>{"broken", "click", "win"}));
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_THAT(reported[0], StartsWith("assets/sounds/broken.ogg: cannot be read as a sound: "));
    EXPECT_THAT(reported[0], EndsWith("; the clip \"broken\" stays silent"));
    ASSERT_TRUE(clips.Find("click"));
    EXPECT_DOUBLE_EQ(clips.Find("click")->duration, 0.1);
    EXPECT_DOUBLE_EQ(clips.Find("win")->duration, 2.0);
    // Silent: no file for an output to decode, and over as soon as it starts.
    EXPECT_TRUE(clips.Find("broken")->file.empty());
    EXPECT_EQ(clips.Find("broken")->duration, 0);

    // A name without a file is a silent clip of that name, said once however often it is asked for.
    std::shared_ptr<const AudioClip> found, again;
    std::string error;
    EXPECT_TRUE(clips.Find("clik", &found, &error));
    EXPECT_TRUE(clips.Find("clik", &again, &error));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "clik");
    EXPECT_TRUE(found->file.empty());
    EXPECT_EQ(found, again);
    EXPECT_EQ(reported, clips.problems());
    ASSERT_EQ(reported.size(), 2u);
    EXPECT_EQ(reported[1], "assets/sounds: no sound file for the clip \"clik\" (clik.ogg or clik.wav); it stays silent");
    EXPECT_FALSE(clips.Find("clik")) << "the plain lookup still tells a file from none";
    EXPECT_TRUE(clips.Find("", &found, &error));
    EXPECT_FALSE(found) << "no name is no clip";
    EXPECT_EQ(reported.size(), 2u);

    // A build without a sounds folder lists nothing, and says so only of the clips asked for.
    AudioClipLibrary none(dir_ / "absent", "assets/sounds");
    EXPECT_TRUE(none.problems().empty());
    EXPECT_TRUE(none.Find("win", &found, &error));
    EXPECT_THAT(none.problems(), ::testing::ElementsAre(::testing::HasSubstr("the clip \"win\"")));

    AudioClip tone;
    tone.name = "tone";
    tone.duration = 0.25;  // a clip made in code carries its own length
    EXPECT_TRUE(clips.Add(tone));
    EXPECT_FALSE(clips.Add(tone)) << "names are unique";
}

}  // namespace
}  // namespace engine
