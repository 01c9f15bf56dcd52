#pragma once
// A sound decoded for the open audio device (SDL2_mixer's chunk in the device's format), with its copies at other
// pitches. SDL2_mixer plays a chunk only at its own speed, so a pitch is a copy resampled once (by SDL's audio
// stream: played |pitch| times as fast, higher or lower with it), and a negative pitch is that copy reversed. Copies
// are kept for the pitches in use, up to kMaxPitches; past that, one no voice is playing goes.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/backend/sdl/SdlHandles.h"

namespace engine::sdl {

// The device's format, as Mix_QuerySpec tells it.
struct DeviceFormat {
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    int FrameBytes() const { return channels * static_cast<int>(SDL_AUDIO_BITSIZE(format)) / 8; }
};

class MixerClip final : public AudioSamples {
public:
    static constexpr size_t kMaxPitches = 8;
    // Pitches closer than this share a copy.
    static constexpr float kPitchStep = 0.01f;

    // Samples that play as long as that; the pointer copies are the chunk's memory, not freed by it.
    struct Samples {
        std::vector<Uint8> bytes;  // empty for the clip's own chunk
        ChunkPtr chunk;
        double seconds = 0;
    };

    MixerClip(ChunkPtr chunk, DeviceFormat device);

    // The clip at `pitch` (its own chunk at 1; pitch 0 is treated as 1, for a voice held still). Null when the copy
    // cannot be made (out of memory): the caller plays it at its own pitch.
    std::shared_ptr<const Samples> AtPitch(float pitch) const;
    size_t pitches() const { return copies_.size(); }
    const DeviceFormat& device() const { return device_; }
    double seconds() const { return own_->seconds; }

private:
    std::shared_ptr<Samples> Resample(float pitch) const;

    DeviceFormat device_;
    std::shared_ptr<Samples> own_;
    // The copies are a cache: asking for a pitch is a read of the clip.
    mutable std::map<int, std::shared_ptr<Samples>> copies_;  // by pitch in steps
    mutable std::map<int, uint64_t> lastUse_;
    mutable uint64_t uses_ = 0;
};

}  // namespace engine::sdl
