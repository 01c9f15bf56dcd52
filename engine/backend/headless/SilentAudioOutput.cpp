#include "engine/backend/headless/SilentAudioOutput.h"

namespace engine {

std::shared_ptr<const AudioSamples> SilentAudioOutput::Decode(const AudioClip&, std::string*) {
    // Nothing to play them on, so nothing is decoded; a null handle is not a failure here.
    return nullptr;
}

VoiceId SilentAudioOutput::Start(const AudioClip&, float, float, bool) {
    if (++next_ == 0) next_ = 1;  // 0 means "no voice"
    return next_;
}

}  // namespace engine
