#pragma once
// An audio clip made in code, with a name and a length and no file: what the audio model needs to time a sound.
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace test {

inline std::shared_ptr<const engine::AudioClip> MadeClip(std::string name, double seconds) {
    auto clip = std::make_shared<engine::AudioClip>();
    clip->name = std::move(name);
    clip->duration = seconds;
    return clip;
}

}  // namespace test
