#pragma once
// What a sound file's header says: format, sample rate, channels and length. Reads the WAV format and data chunks,
// or an Ogg stream's first page (the Vorbis or Opus identification header) and its last page's granule position, so a
// file's length is known without decoding it. Files are trusted to be what their headers say; a damaged or
// unsupported header is refused with one line.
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
