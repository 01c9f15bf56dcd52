/*
 * Plays a clip at a pitch computed from a running count: activation may reset the count, Play()
 * reads it for the pitch and then advances it. The start only reports a bad setup, since Play()
 * copes with one by itself.
 */
#include "game/ui/PlaySoundAnimationEvent.h"

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"

namespace game {

void PlaySoundAnimationEvent::OnActivated() {
    if (resetPitchOnEnable) repeatCount_ = 1;
}

void PlaySoundAnimationEvent::OnStart() {
    // Besides checking, this call stores the handle that later plays use.
    if (Source() == nullptr)
        engine().log().Error("PlaySoundAnimationEvent on " + object().path() +
                             ": its object has no AudioSource, so it plays nothing");
    if (maxRepeatCount <= 0)
        engine().log().Error("PlaySoundAnimationEvent on " + object().path() + ": maxRepeatCount is " +
                             std::to_string(maxRepeatCount) + ", so its pitch stays as it is");
}

// Taken when first needed as well: an animation event may fire in the frame the object appears, before the start.
engine::AudioSource* PlaySoundAnimationEvent::Source() {
    if (!source_)
        if (auto* own = object().GetComponent<engine::AudioSource>()) source_ = own->handleAs<engine::AudioSource>();
    return source_.Get();
}

void PlaySoundAnimationEvent::Play() {
    // Leaving here, or below without a source, does not advance the series, so only plays that
    // reach the source raise the pitch.
    if (!clip) return;
    engine::AudioSource* target = Source();
    if (!target) return;
    // Keeps the division from meeting zero. The casts matter too: as integers, 3 / 10 would be 0
    // and the pitch would stay flat until the tenth play, where 0.9 + 0.5 x 0.3 gives 1.05.
    if (maxRepeatCount > 0)
        target->SetPitch(kBasePitch +
                         kPitchRise * (static_cast<float>(repeatCount_) / static_cast<float>(maxRepeatCount)));
    target->PlayOneShot(clip);
    ++repeatCount_;
}

void PlaySoundAnimationEvent::Register(engine::Registry& registry) {
    registry.Add<PlaySoundAnimationEvent>()
        .Property("source", &PlaySoundAnimationEvent::source)
        .Field("clip", &PlaySoundAnimationEvent::clip)
        .Field("resetPitchOnEnable", &PlaySoundAnimationEvent::resetPitchOnEnable)
        .Property("repeatCount", &PlaySoundAnimationEvent::repeatCount)
        .Field("maxRepeatCount", &PlaySoundAnimationEvent::maxRepeatCount)
        .Operation("Play", &PlaySoundAnimationEvent::Play);
}

}  // namespace game
