#pragma once
// A sound an animation plays through an event bound to Play(): `clip` once, one-shot, on the audio source of its own
// scene object, a little higher each time. The pitch runs 0.9 + 0.5 x repeatCount / maxRepeatCount, so with the
// defaults the plays after an activation sound at 0.95, 1.0, 1.05, ... (1.4 at the tenth) and keep rising until the
// next activation starts the series again (unless resetPitchOnEnable is off: then it starts at 0.9, once).
#include <cstdint>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {
class Registry;
}

namespace game {

class PlaySoundAnimationEvent : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "PlaySoundAnimationEvent";
    static constexpr float kBasePitch = 0.9f;
    static constexpr float kPitchRise = 0.5f;  // reached at maxRepeatCount

    // Plays `clip` at the series' current pitch and moves the series on; without a clip nothing happens.
    void Play();

    engine::Handle<engine::AudioSource> source() const { return source_; }
    int32_t repeatCount() const { return repeatCount_; }

    std::shared_ptr<const engine::AudioClip> clip;  // set by the layout; may be left empty
    bool resetPitchOnEnable = true;
    int32_t maxRepeatCount = 10;  // must be above 0

    static void Register(engine::Registry& registry);

protected:
    void OnActivated() override;
    void OnStart() override;

private:
    engine::AudioSource* Source();

    engine::Handle<engine::AudioSource> source_;  // the source of its own object, taken at the start
    int32_t repeatCount_ = 0;                     // position in the pitch series
};

}  // namespace game
