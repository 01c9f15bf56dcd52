#pragma once
// The output of a headless session: no device and no sound. It hands out voice ids so sources run exactly as they
// would on a device, and keeps nothing else; the state worth reading lives in the sources and the mixer.
#include "engine/backend/AudioOutput.h"

namespace engine {

class SilentAudioOutput final : public AudioOutput {
public:
    std::shared_ptr<const AudioSamples> Decode(const AudioClip& clip, std::string* error) override;
    VoiceId Start(const AudioClip& clip, float gain, float pitch, bool loop) override;
    void Stop(VoiceId) override {}
    void SetGain(VoiceId, float) override {}
    void SetPitch(VoiceId, float) override {}
    void SetLoop(VoiceId, bool) override {}
    void SetPaused(bool) override {}

private:
    VoiceId next_ = 0;
};

}  // namespace engine
