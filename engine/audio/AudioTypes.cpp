/*
 * Describes audio clips, sources, mixers and speakers to the registry, each with the fields,
 * properties and operations it offers by name. The entries are thin lambdas over the components'
 * own methods, so clamping and checks stay in those methods. Clips are written as their names and
 * looked up again in the library, which the lookup lambda holds by reference.
 */
#include "engine/audio/AudioTypes.h"

#include <stdexcept>

#include "engine/audio/AudioClipLibrary.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioMixerGroupsCodec.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Speakers.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {

using ClipRef = std::shared_ptr<const AudioClip>;

// Turns an unknown name into an exception before the mixer is asked to act, so the caller gets an
// error instead of a bare false or an empty optional.
void RequireParameter(const AudioMixer& mixer, const std::string& name) {
    if (!mixer.GetFloat(name)) throw std::invalid_argument("no exposed parameter \"" + name + "\"");
}

}  // namespace

void RegisterAudioTypes(Registry& registry, const AudioClipLibrary& clips) {
    registry.Asset<ClipRef>(
        "AudioClip", [](const ClipRef& c) { return c ? c->name : std::string(); },
        [&clips](std::string_view name, ClipRef& out, std::string* error) { return clips.Find(name, &out, error); });

    // Volume, pitch and loop go through their setters, which clamp values or update playing
    // voices; the plain fields are simply read when next needed. Properties with a getter alone
    // report playback state. PlayOneShot takes just the clip here, so it plays at the default
    // scale of 1.
    registry.Add<AudioSource>()
        .Field("clip", &AudioSource::clip)
        .Property("volume", [](const AudioSource& s) { return s.volume(); },
                  [](AudioSource& s, float v) { s.SetVolume(v); })
        .Property("pitch", [](const AudioSource& s) { return s.pitch(); }, [](AudioSource& s, float v) { s.SetPitch(v); })
        .Property("loop", [](const AudioSource& s) { return s.loop(); }, [](AudioSource& s, bool v) { s.SetLoop(v); })
        .Field("mute", &AudioSource::mute)
        .Field("playWhenActivated", &AudioSource::playWhenActivated)
        .Field("mixer", &AudioSource::mixer)
        .Field("outputGroup", &AudioSource::outputGroup)
        .Property("isPlaying", [](const AudioSource& s) { return s.isPlaying(); })
        .Property("plays", [](const AudioSource& s) { return s.plays(); })
        .Property("time", [](const AudioSource& s) { return s.time(); })
        .Operation("Play", [](AudioSource& s) { s.Play(); })
        .Operation("Stop", [](AudioSource& s) { s.Stop(); })
        .Operation("PlayOneShot", [](AudioSource& s, ClipRef clip) { s.PlayOneShot(clip); });

    // Groups travel wrapped in AudioMixerGroupList, the type the custom JSON codec is written for.
    // SetFloat can still return false after the name check, when the value is NaN.
    registry.Add<AudioMixer>()
        .Property("groups", [](const AudioMixer& m) { return AudioMixerGroupList{m.groups()}; },
                  [](AudioMixer& m, AudioMixerGroupList list) { m.SetGroups(std::move(list.groups)); })
        .Property("parameters", [](const AudioMixer& m) { return m.ParametersJson(); })
        .Operation("SetFloat", [](AudioMixer& m, std::string name, float decibels) {
            RequireParameter(m, name);
            return m.SetFloat(name, decibels);
        })
        .Operation("GetFloat", [](AudioMixer& m, std::string name) {
            RequireParameter(m, name);
            // The dereference relies on the check just above, since GetFloat is empty for an
            // unknown name.
            return *m.GetFloat(name);
        })
        .Operation("ClearFloat", [](AudioMixer& m, std::string name) {
            RequireParameter(m, name);
            m.ClearFloat(name);
        });

    // Registered by type alone: its output is a live object handed over in code through SetOutput.
    registry.Add<Speakers>();
}

}  // namespace engine
