/*
 * Reads a sound's format, rate, channel count and length by letting libsndfile open it, without
 * decoding samples here. A path and a block of bytes differ only in how they are opened: the bytes
 * go through a small set of callbacks that imitate a file. Both then pass the handle, null or not,
 * to Describe, which makes the checks and words the failures, so the two give the same answers.
 * The handle closes itself when the reading function returns.
 */
#include "engine/audio/AudioFileInfo.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace engine {

namespace {

std::optional<AudioFileInfo> Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return std::nullopt;
}

struct CloseSoundFile {
    void operator()(SNDFILE* file) const { sf_close(file); }
};
using SoundFile = std::unique_ptr<SNDFILE, CloseSoundFile>;

// libsndfile's reason for the last failed open, as one line without its trailing full stop.
std::string OpenError() {
    // A null handle asks libsndfile for its global error, which the next failed open replaces, so
    // this must run straight after the open it explains.
    std::string reason = sf_strerror(nullptr);
    std::replace(reason.begin(), reason.end(), '\n', ' ');
    while (!reason.empty() && (reason.back() == '.' || reason.back() == ' ')) reason.pop_back();
    return "cannot be read as a sound: " + reason;
}

// The container's name as libsndfile gives it ("AIFF (Apple/SGI)").
std::string ContainerName(int format) {
    SF_FORMAT_INFO info{};
    info.format = format & SF_FORMAT_TYPEMASK;
    // sf_command returns 0 on success here. The fallback text is chosen to fit the sentence in
    // Describe: "is a another kind of file" never needs a name from the library.
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0 || !info.name) return "another kind of";
    return info.name;
}

// One accepted pairing of container and encoding. WAV variants take whatever encoding libsndfile
// can open, while Ogg is listed once per codec because the codec decides the resulting format.
struct Kind {
    int container;
    int encoding;  // 0: any
    AudioFormat format;
};
constexpr Kind kKinds[] = {
    {SF_FORMAT_WAV, 0, AudioFormat::Wav},
    {SF_FORMAT_WAVEX, 0, AudioFormat::Wav},
    {SF_FORMAT_RF64, 0, AudioFormat::Wav},
    {SF_FORMAT_OGG, SF_FORMAT_VORBIS, AudioFormat::OggVorbis},
    {SF_FORMAT_OGG, SF_FORMAT_OPUS, AudioFormat::OggOpus},
};

std::optional<AudioFileInfo> Describe(SNDFILE* file, const SF_INFO& sf, std::string* error) {
    if (!file) return Fail(error, OpenError());
    // libsndfile packs container and encoding into one integer; the two masks separate them so
    // each can be compared with the table.
    const int container = sf.format & SF_FORMAT_TYPEMASK;
    const int encoding = sf.format & SF_FORMAT_SUBMASK;
    const auto kind = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const Kind& k) {
        return k.container == container && (k.encoding == 0 || k.encoding == encoding);
    });
    if (kind == std::end(kKinds))
        return Fail(error, "is a " + ContainerName(sf.format) + " file; sounds are WAV or Ogg (Vorbis or Opus)");
    // Must precede the division below, which needs a sample rate above zero.
    if (sf.channels <= 0 || sf.samplerate <= 0) return Fail(error, "gives no channels or no sample rate");
    AudioFileInfo info;
    info.format = kind->format;
    info.sampleRate = sf.samplerate;
    info.channels = sf.channels;
    // A count that is zero or negative becomes 0, giving a duration of 0 instead of a huge
    // unsigned value. Otherwise 66150 frames at 44100 Hz give 1.5 seconds.
    info.frames = sf.frames > 0 ? static_cast<uint64_t>(sf.frames) : 0;
    info.duration = static_cast<double>(info.frames) / sf.samplerate;
    return info;
}

// A whole file held in memory, read through libsndfile's virtual I/O.
struct MemoryFile {
    // A view, not a copy: the caller's bytes must stay alive while the sound file is open.
    std::string_view bytes;
    sf_count_t at = 0;

    static sf_count_t Length(void* self) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(self)->bytes.size()); }
    static sf_count_t Seek(sf_count_t offset, int whence, void* self) {
        auto& file = *static_cast<MemoryFile*>(self);
        const sf_count_t size = Length(self);
        const sf_count_t from = whence == SEEK_CUR ? file.at : whence == SEEK_END ? size : 0;
        // Clamping keeps the position within 0 and the size, so Read never starts outside the
        // bytes. With 100 bytes, SEEK_END and -10 give 90, and SEEK_END and 10 give 100.
        file.at = std::clamp<sf_count_t>(from + offset, 0, size);
        return file.at;
    }
    static sf_count_t Read(void* out, sf_count_t count, void* self) {
        auto& file = *static_cast<MemoryFile*>(self);
        // Gives only what is left: at 90 of 100 bytes, a request for 20 copies 10, and the next
        // one returns 0, which signals the end.
        const sf_count_t n = std::clamp<sf_count_t>(Length(self) - file.at, 0, count);
        std::memcpy(out, file.bytes.data() + file.at, static_cast<size_t>(n));
        file.at += n;
        return n;
    }
    static sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
    static sf_count_t Tell(void* self) { return static_cast<MemoryFile*>(self)->at; }
};

}  // namespace

std::optional<AudioFileInfo> ReadAudioFileInfoFromBytes(std::string_view bytes, std::string* error) {
    SF_VIRTUAL_IO io{&MemoryFile::Length, &MemoryFile::Seek, &MemoryFile::Read, &MemoryFile::Write, &MemoryFile::Tell};
    // Declared before the handle so that it is destroyed after it; closing may still use the
    // callbacks.
    MemoryFile memory{bytes};
    SF_INFO sf{};
    const SoundFile file(sf_open_virtual(&io, SFM_READ, &sf, &memory));
    return Describe(file.get(), sf, error);
}

std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file, std::string* error) {
    // Zeroed because libsndfile expects the format field to be 0 when opening for reading.
    SF_INFO sf{};
    const SoundFile sound(sf_open(file.c_str(), SFM_READ, &sf));
    return Describe(sound.get(), sf, error);
}

}  // namespace engine
