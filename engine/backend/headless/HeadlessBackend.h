#pragma once
// Everything a headless session runs on, in one place: the manual clock, the scripted input, the recording renderer
// and the silent audio output. The driver makes one per session; tests make one to drive an engine through the seam.
#include <memory>

#include "engine/backend/Backend.h"
#include "engine/backend/headless/ManualClock.h"
#include "engine/backend/headless/RecordingRenderer.h"
#include "engine/backend/headless/ScriptedInput.h"
#include "engine/backend/headless/SilentAudioOutput.h"

namespace engine {

class HeadlessBackend {
public:
    HeadlessBackend() = default;
    HeadlessBackend(const HeadlessBackend&) = delete;
    HeadlessBackend& operator=(const HeadlessBackend&) = delete;

    ManualClock& clock() { return clock_; }
    ScriptedInput& input() { return input_; }
    RecordingRenderer& renderer() { return renderer_; }
    const std::shared_ptr<SilentAudioOutput>& audio() const { return audio_; }

    // The pieces as the seam's interfaces; they live as long as this object.
    Backend parts() { return Backend{&renderer_, &input_, &clock_, audio_}; }

private:
    ManualClock clock_;
    ScriptedInput input_;
    RecordingRenderer renderer_;
    std::shared_ptr<SilentAudioOutput> audio_ = std::make_shared<SilentAudioOutput>();
};

}  // namespace engine
