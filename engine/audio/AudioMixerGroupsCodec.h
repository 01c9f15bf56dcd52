#pragma once
// Mixer groups as JSON: an array of {"name", "parent", "parameter", "volume"} objects (only "name" required),
// checked as a tree when read, so a scene with a broken mixer fails to load with one line.
#include <nlohmann/json.hpp>

#include "engine/audio/AudioMixer.h"
#include "engine/reflect/Codec.h"

namespace engine {

template <>
struct CustomCodec<AudioMixerGroupList> {
    static constexpr bool kCustom = true;
    explicit CustomCodec(TypeSlots&) {}
    nlohmann::json Write(const AudioMixerGroupList& list) const;
    bool Read(const nlohmann::json& in, AudioMixerGroupList& out, const ConvertContext&, ConvertError& error) const;
};

}  // namespace engine
