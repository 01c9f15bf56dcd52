#pragma once
// Where sound goes: the backend that plays voices on a device. Audio sources keep their own state (what plays, for
// how long, how loud) and tell the output as it changes; the output only makes the sound. The SDL backend implements
// this over SDL2_mixer; the headless backend's SilentAudioOutput makes no sound. The game's Speakers component carries
// the output its sources play through.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

// Names one playing voice of an output; 0 is none.
using VoiceId = uint32_t;

class AudioOutput {
public:
    virtual ~AudioOutput() = default;

    // Decodes a clip's file into samples this output can play; null and a message when it cannot.
    virtual std::shared_ptr<const AudioSamples> Decode(const AudioClip& clip, std::string* error) = 0;

    // Starts a voice of the clip from its beginning; 0 when the output has no voice free for it.
    virtual VoiceId Start(const AudioClip& clip, float gain, float pitch, bool loop) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;    // linear, 0 silent
    virtual void SetPitch(VoiceId voice, float pitch) = 0;  // 1 normal
    virtual void SetLoop(VoiceId voice, bool loop) = 0;
    // The application is paused (minimised): every voice holds where it is until resumed.
    virtual void SetPaused(bool paused) = 0;
};

}  // namespace engine
