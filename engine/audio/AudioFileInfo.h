#pragma once
// What a sound file says of itself: format, sample rate, channels and length, as libsndfile reads them from its
// headers (for Ogg, the last page's position), without decoding the samples. Sounds are WAV or Ogg (Vorbis or Opus);
// a damaged file or one of another kind is refused with one line, e.g. "cannot be read as a sound: Format not
// recognised" or "is a FLAC (Free Lossless Audio Codec) file; sounds are WAV or Ogg (Vorbis or Opus)".
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"

namespace engine {

struct AudioFileInfo {
    AudioFormat format = AudioFormat::Unknown;
    int sampleRate = 0;
    int channels = 0;
    uint64_t frames = 0;  // samples per channel
    double duration = 0;  // seconds
};

std::optional<AudioFileInfo> ReadAudioFileInfo(const std::filesystem::path& file, std::string* error);
// The same over a whole file held in memory.
std::optional<AudioFileInfo> ReadAudioFileInfoFromBytes(std::string_view bytes, std::string* error);

}  // namespace engine
