// Sound file headers: lengths read from WAV chunks and from Ogg pages, and damaged files refused with a reason; the
// clip library built from a folder of them.
#include "engine/audio/AudioFileInfo.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/audio/AudioClipLibrary.h"

namespace engine {
namespace {

// Appends the low 16 bits of a value, low byte first, because RIFF and Ogg both store numbers
// little-endian. Higher bits are masked off: Put16(b, 0x12345) writes 45 23. Put32 and Put64 split
// their value in halves and write the lower half first, so the byte order holds at every width.
void Put16(std::string& b, uint32_t v) {
    b += static_cast<char>(v & 0xFF);
    b += static_cast<char>((v >> 8) & 0xFF);
}
void Put32(std::string& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}
void Put64(std::string& b, uint64_t v) {
    Put32(b, static_cast<uint32_t>(v));
    Put32(b, static_cast<uint32_t>(v >> 32));
}

// A PCM WAV file with a LIST chunk of odd length before the data, as editors write them.
std::string Wav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames) {
    // Bytes in one frame, a sample for each channel: 2 channels of 16 bits give 4. The byte rate
    // and the data size below both derive from it.
    const uint16_t block = static_cast<uint16_t>(channels * bits / 8);
    std::string body = "WAVE";
    body += "fmt ";
    Put32(body, 16);
    Put16(body, 1);
    Put16(body, channels);
    Put32(body, rate);
    Put32(body, rate * block);
    Put16(body, block);
    Put16(body, bits);
    body += "LIST";
    // The size says 3 although four bytes follow, as RIFF does not count the pad byte. A reader
    // that skips just 3 bytes looks for "data" one byte too early.
    Put32(body, 3);
    body += "abc";
    body += '\0';  // the pad byte of an odd chunk
    body += "data";
    Put32(body, frames * block);
    body += std::string(frames * block, '\x10');
    std::string file = "RIFF";
    // The RIFF size covers everything after this field, from "WAVE" on, so the body has to be
    // complete first.
    Put32(file, static_cast<uint32_t>(body.size()));
    return file + body;
}

// Wraps the body as one packet in one page. In `type`, 2 marks the first page of a stream and 4
// the last. The segment count must fit in one byte, so a body may hold at most 65024 bytes.
std::string OggPage(uint8_t type, uint64_t granule, uint32_t serial, uint32_t sequence, const std::string& body) {
    std::string page = "OggS";
    page += '\0';
    page += static_cast<char>(type);
    Put64(page, granule);
    Put32(page, serial);
    Put32(page, sequence);
    Put32(page, 0);  // checksum: not checked by a header reader
    std::string segments;
    size_t left = body.size();
    // A packet is cut into segments of 255 bytes and ends with a shorter one: 3000 bytes give
    // eleven of 255 and one of 195. A last segment of 255 would mean that the packet goes on in
    // the next page, so 510 bytes need a closing segment of 0. An empty body still gets one
    // segment.
    do {
        const size_t n = std::min<size_t>(left, 255);
        segments += static_cast<char>(n);
        left -= n;
    } while (left > 0 || segments.back() == static_cast<char>(255));
    page += static_cast<char>(segments.size());
    return page + segments + body;
}

// Three pages of one stream, with enough header for a length but no audio a decoder could play.
// The granule of the last page is the total frame count, so lastGranule / rate is the expected
// duration.
std::string Vorbis(uint32_t rate, uint8_t channels, uint64_t lastGranule) {
    std::string id("\x01vorbis", 7);
    Put32(id, 0);
    id += static_cast<char>(channels);
    Put32(id, rate);
    id += std::string(12, '\0');  // bitrates
    id += '\xB8';
    id += '\x01';
    std::string audio(3000, '\x5A');
    audio.replace(100, 4, "OggS");  // a false page start inside audio data must not fool the reader
    return OggPage(2, 0, 77, 0, id) + OggPage(0, 1000, 77, 1, audio) + OggPage(4, lastGranule, 77, 2, std::string(40, '\x11'));
}

TEST(AudioFileInfo, ReadsLengthsFromHeaders) {
    std::string error;
    auto wav = ReadAudioFileInfoFromBytes(Wav(8000, 2, 16, 12000), &error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->format, AudioFormat::Wav);
    EXPECT_EQ(wav->channels, 2);
    EXPECT_EQ(wav->sampleRate, 8000);
    EXPECT_EQ(wav->frames, 12000u);
    EXPECT_DOUBLE_EQ(wav->duration, 1.5);

    // 44100 * 3 / 4 is 33075 frames, three quarters of a second.
    auto vorbis = ReadAudioFileInfoFromBytes(Vorbis(44100, 1, 44100 * 3 / 4), &error);
    ASSERT_TRUE(vorbis) << error;
    EXPECT_EQ(vorbis->format, AudioFormat::OggVorbis);
    EXPECT_EQ(vorbis->sampleRate, 44100);
    EXPECT_DOUBLE_EQ(vorbis->duration, 0.75);

    std::string head("OpusHead", 8);
    head += '\x01';
    head += '\x02';
    Put16(head, 312);  // pre-skip: samples the decoder drops, not part of the length
    Put32(head, 44100);
    head += std::string(3, '\0');
    // Opus granules count at 48 kHz whatever input rate the header names: (96312 - 312) / 48000 is
    // 2 seconds. Dividing by the 44100 above would give about 2.18.
    auto opus = ReadAudioFileInfoFromBytes(OggPage(2, 0, 5, 0, head) + OggPage(4, 96000 + 312, 5, 1, "x"), &error);
    ASSERT_TRUE(opus) << error;
    EXPECT_EQ(opus->format, AudioFormat::OggOpus);
    EXPECT_EQ(opus->channels, 2);
    EXPECT_DOUBLE_EQ(opus->duration, 2.0);
}

TEST(AudioFileInfo, DamagedFilesAreRefusedWithAReason) {
    std::string truncatedWav = Wav(8000, 1, 16, 8000);
    // The chunk header still claims 16000 bytes; the 8000 left are 4000 frames, or 0.5 seconds at
    // 8000 Hz.
    truncatedWav.resize(truncatedWav.size() - 8000);  // half the data is missing: count what is there
    std::string error;
    auto cut = ReadAudioFileInfoFromBytes(truncatedWav, &error);
    ASSERT_TRUE(cut) << error;
    EXPECT_DOUBLE_EQ(cut->duration, 0.5);

    std::string noData = Wav(8000, 1, 16, 10);
    // The new name is as long as the old one, so every chunk size stays right and the missing data
    // chunk is the one thing wrong.
    noData.replace(noData.find("data"), 4, "junk");
    std::string zeroRate = Wav(0, 1, 16, 10);
    std::string otherOgg = OggPage(2, 0, 1, 0, "\x80theora-ish header") + OggPage(4, 10, 1, 1, "x");
    struct Case {
        std::string bytes;
        const char* message;
    };
    // The first page of Vorbis() takes 58 bytes, 28 of header and 30 of body, so a cut at 40 lands
    // inside the body.
    const Case cases[] = {
        {"", "too short for a sound file"},
        {"ID3\x03 this is an mp3 file", "neither a WAV nor an Ogg file"},
        {noData, "WAV file has no data chunk"},
        {zeroRate, "WAV format gives no channels or no sample rate"},
        {otherOgg, "Ogg stream is neither Vorbis nor Opus"},
        {Vorbis(44100, 1, 1000).substr(0, 40), "Ogg first page is cut off"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_FALSE(ReadAudioFileInfoFromBytes(c.bytes, &error));
        EXPECT_EQ(error, c.message);
    }
}

TEST(AudioClipLibrary, NamesClipsByFileAndLeavesOutFilesItCannotRead) {
    // The process id keeps test runs that share the temp folder apart.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kalimor-sounds-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The stream is a temporary, closed at the end of the statement, so the bytes are on disk
    // before the library reads the folder.
    auto write = [&](const char* name, const std::string& bytes) { std::ofstream(dir / name, std::ios::binary) << bytes; };
    write("click.wav", Wav(22050, 1, 16, 2205));
    write("win.ogg", Vorbis(44100, 2, 88200));
    write("broken.ogg", "OggS garbage");
    write("notes.txt", "not a sound");
    AudioClipLibrary clips(dir, "assets/sounds");

    // notes.txt shows up neither here nor among the problems: a file of another kind is passed
    // over, not reported.
    EXPECT_EQ(clips.Names(), (std::vector<std::string>{"click", "win"}));
    ASSERT_EQ(clips.problems().size(), 1u);
    // The problem names the file under the label given as second argument, not under the temp
    // folder.
    EXPECT_EQ(clips.problems()[0], "assets/sounds/broken.ogg: Ogg stream does not start with a page");
    ASSERT_TRUE(clips.Find("click"));
    EXPECT_DOUBLE_EQ(clips.Find("click")->duration, 0.1);
    EXPECT_DOUBLE_EQ(clips.Find("win")->duration, 2.0);

    std::shared_ptr<const AudioClip> found;
    std::string error;
    EXPECT_FALSE(clips.Find("clik", &found, &error));
    EXPECT_EQ(error, "no audio clip \"clik\"");
    // An empty name succeeds and yields no clip, so success alone does not mean that `found` can
    // be used.
    EXPECT_TRUE(clips.Find("", &found, &error));
    EXPECT_FALSE(found) << "no name is no clip";

    AudioClip tone;
    tone.name = "tone";
    tone.duration = 0.25;  // a clip made in code carries its own length
    EXPECT_TRUE(clips.Add(tone));
    EXPECT_FALSE(clips.Add(tone)) << "names are unique";
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace engine
