#pragma once
// The scene's way out for sound: audio sources play through the output of the first live Speakers component. The
// host puts one on an object kept across scene loads, with the SDL output on the desktop and the silent one
// headless. Without Speakers, sources keep all their state and make no sound.
#include <memory>
#include <string_view>

#include "engine/backend/AudioOutput.h"
#include "engine/core/Component.h"

namespace engine {

class Speakers : public Component {
public:
    static constexpr std::string_view kTypeName = "Speakers";

    void SetOutput(std::shared_ptr<AudioOutput> output) { output_ = std::move(output); }
    AudioOutput* output() const { return output_.get(); }

protected:
    void OnPauseChanged(bool paused) override {
        if (output_) output_->SetPaused(paused);
    }

private:
    std::shared_ptr<AudioOutput> output_;
};

}  // namespace engine
