#pragma once
// A sound the game can play: its name, file, length and format, read from the file's header (nothing is decoded
// here). The output that plays clips decodes the samples: up front when it is given the library (kept behind
// `samples`), else the first time the clip plays; the silent output never does.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

enum class AudioFormat : uint8_t { Unknown, Wav, OggVorbis, OggOpus };

// Decoded samples, owned by the output that made them; opaque to everything else.
class AudioSamples {
public:
    virtual ~AudioSamples() = default;
};

struct AudioClip {
    std::string name;            // the file name without its extension: "click"
    std::filesystem::path file;  // empty for a clip made in code
    AudioFormat format = AudioFormat::Unknown;
    double duration = 0;         // seconds at pitch 1
    int sampleRate = 0;
    int channels = 0;
    std::shared_ptr<const AudioSamples> samples;  // null until an output decodes the file
};

}  // namespace engine
