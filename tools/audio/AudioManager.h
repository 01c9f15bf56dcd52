#pragma once
// Plays a sound clip with one call: a throw-away scene object named like the clip carries an audio source for it,
// the caller's options are applied, playback starts, the object is destroyed again when the sound is over, and the
// caller can be called back when it has ended. The sources made are listed (which loop, which do not), and while the
// host instance exists their pitch follows the engine's time scale, so slowing or stopping game time slows or stops
// them. The scale is followed once a frame, after the frame's updates and routines, rather than at fixed steps: none
// run while game time stands still, and a scale of 0 must reach the sounds too. Sounds play through the engine's
// audio model (engine/audio/AudioSource), so they work headless and through the desktop's sound output alike.
//
// The host is a single instance on a scene object of its own (no name, kept across scene loads), made on demand by
// a Play with a callback or by Instance; before it exists the pitches are left alone.
//
// The engine's sources play every sound flat and have no priority of their own, so `blend` and `priority` are kept on
// the options only.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vec3.h"
#include "engine/routine/Routine.h"

namespace CorvelTools {

class AudioManager : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "AudioManager";
    static constexpr std::string_view kNoClipError = "No Audio Clip Given";

    struct AudioPlayOptions {
        engine::Vec3 position;  // of the sound's scene object
        int priority = 128;
        // Lifetime of the sound's object in scaled seconds; 0: the clip's length for a sound that does not loop (Play
        // writes it here), no timed destruction for one that loops.
        float destroyTime = 0;
        float volume = 1;
        float pitch = 1;  // until the time scale next changes
        float blend = 0;  // 0 flat, 1 fully positional
        // When to start, on the audio clock (the engine's real time since start, AudioClock()); a time already past
        // starts at once.
        float startTime = 0;
        bool loop = false;
        engine::Handle<engine::SceneObject> parent;  // what the sound's object is attached to; empty: a scene root
        std::function<void()> callback;              // called once when the sound has ended
    };

    // The engine's host, made there if there is none yet or the stored one has been destroyed.
    static AudioManager& Instance(engine::Engine& engine);

    // Plays `clip` with `audioOptions` (null: the defaults); the options object is written to (destroyTime). Returns
    // the source playing it; for no clip it logs kNoClipError and returns an empty handle, making nothing.
    static engine::Handle<engine::AudioSource> Play(engine::Engine& engine, std::shared_ptr<const engine::AudioClip> clip,
                                                    std::shared_ptr<AudioPlayOptions> audioOptions = nullptr);

    // The listed sources that still exist and loop, or do not loop, in the order made.
    static std::vector<engine::Handle<engine::AudioSource>> GetLoopAudioSources(engine::Engine& engine);
    static std::vector<engine::Handle<engine::AudioSource>> GetNoneLoopAudioSources(engine::Engine& engine);
    // Every source Play has made that has not ended with a callback, destroyed ones included.
    static const std::vector<engine::Handle<engine::AudioSource>>& AudioSources(engine::Engine& engine);

    // The clock startTime is given on.
    static double AudioClock(const engine::Engine& engine);

    // After the end of the frame, waits until `sound` is gone or has played and stopped, takes it off the list and
    // calls `callback`.
    engine::Routine InvokeSoundEndCallback(engine::Handle<engine::AudioSource> sound, std::function<void()> callback);

    float lastTimeScale() const { return lastTimeScale_; }

protected:
    void OnCreated() override;
    void OnLateFrame() override;

private:
    struct Statics {
        engine::Handle<AudioManager> instance;
        std::vector<engine::Handle<engine::AudioSource>> audioSources;
    };
    static Statics& Static(engine::Engine& engine) { return engine.Shared<Statics>(); }
    static std::vector<engine::Handle<engine::AudioSource>> Listed(engine::Engine& engine, bool looping);

    float lastTimeScale_ = 1;
};

}  // namespace CorvelTools
