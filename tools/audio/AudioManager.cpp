/*
 * Makes a scene object with an audio source for each clip played and sees to its start, its
 * destruction and its end callback. The list of sources and the handle of the single host live in
 * the engine's shared Statics. Delayed starts and timed destruction wait as entries in the event
 * scheduler, while an end callback waits in a routine on the host, so Play makes the host only
 * when a callback is given. Once the host exists, it passes each change of the time scale on to
 * the listed sources as their pitch.
 */
#include "tools/audio/AudioManager.h"

#include <string>
#include <utility>

#include "engine/routine/Wait.h"
#include "tools/events/DelayedPredicateCallEventEntry.h"
#include "tools/events/EventManagerTools.h"

namespace CorvelTools {

namespace {

// Runs `then` once `due` holds, in a frame event pass; a source or object gone by then is left alone by `then`.
void WhenDue(engine::Engine& engine, std::function<bool()> due, std::function<void()> then) {
    auto entry = std::make_shared<DelayedPredicateCallEventEntry>();
    entry->waitUntil = std::move(due);
    entry->methodToCall = std::move(then);
    EventManagerTools::StartEvent(engine, std::move(entry));
}

}  // namespace

AudioManager& AudioManager::Instance(engine::Engine& engine) {
    engine::Handle<AudioManager>& instance = Static(engine).instance;
    // A pointer from the handle is not enough: a host already marked as destroyed is passed over
    // too, and a new one takes its place in the shared handle.
    if (AudioManager* live = instance.Get(); live && !live->IsDestroyed()) return *live;
    engine::SceneObject& object = engine.CreateObject("");
    AudioManager& made = object.AddComponent<AudioManager>();
    instance = made.handleAs<AudioManager>();
    return made;
}

void AudioManager::OnCreated() { object().KeepAcrossSceneLoads(); }

double AudioManager::AudioClock(const engine::Engine& engine) { return engine.clock().unscaledTime; }

engine::Handle<engine::AudioSource> AudioManager::Play(engine::Engine& engine,
                                                       std::shared_ptr<const engine::AudioClip> clip,
                                                       std::shared_ptr<AudioPlayOptions> audioOptions) {
    if (!clip) {
        engine.log().Error(std::string(kNoClipError));
        return {};
    }
    // The caller's own object is used, not a copy, so the destroyTime written below stays in it.
    // Set it back to 0 before playing another clip with the same options, or the first clip's
    // length is kept.
    if (!audioOptions) audioOptions = std::make_shared<AudioPlayOptions>();
    AudioPlayOptions& options = *audioOptions;
    std::vector<engine::Handle<engine::AudioSource>>& sources = Static(engine).audioSources;
    sources.shrink_to_fit();

    engine::SceneObject& object = engine.CreateObject(clip->name);
    engine::AudioSource& source = object.AddComponent<engine::AudioSource>();
    source.clip = clip;
    const engine::Handle<engine::AudioSource> handle = source.handleAs<engine::AudioSource>();
    sources.push_back(handle);

    if (engine::SceneObject* parent = options.parent.Get(); parent && !parent->IsDestroyed()) object.SetParent(parent);
    if (options.callback) {
        AudioManager& host = Instance(engine);
        // The routine may start before the sound does, because it waits until the source has
        // played at least once.
        host.StartRoutine(host.InvokeSoundEndCallback(handle, options.callback));
    }
    if (options.destroyTime == 0 && !options.loop) options.destroyTime = static_cast<float>(clip->duration);
    object.position = options.position;
    source.SetVolume(options.volume);
    source.SetPitch(options.pitch);
    source.SetLoop(options.loop);

    if (options.destroyTime != 0) {
        // This runs on scaled time: with the clock at 10 and a destroyTime of 2.5 the object goes
        // once the clock reads 12.5, and it stays while the time scale is 0.
        const double end = engine.clock().time + options.destroyTime;
        const engine::Handle<engine::SceneObject> sound = object.handle();
        // Also due when the object is already gone, so the entry does not wait out its time for
        // nothing. A handle is captured because the object can be destroyed earlier by others.
        WhenDue(engine, [sound, end, &engine] { return !sound || engine.clock().time >= end; },
                [sound, &engine] {
                    if (engine::SceneObject* o = sound.Get()) engine.Destroy(*o);
                });
    }
    if (options.startTime <= AudioClock(engine)) {
        source.Play();
    } else {
        const double start = options.startTime;
        // Unlike the destruction, the start is measured on unscaled time, so it comes even while
        // game time stands still.
        WhenDue(engine, [handle, start, &engine] { return !handle || AudioClock(engine) >= start; },
                [handle] {
                    if (engine::AudioSource* s = handle.Get(); s && !s->IsDestroyed()) s->Play();
                });
    }
    return handle;
}

// The parameters are taken by value because the routine goes on after the call that started it has
// returned.
engine::Routine AudioManager::InvokeSoundEndCallback(engine::Handle<engine::AudioSource> sound,
                                                     std::function<void()> callback) {
    co_await engine::EndOfFrameWait{};
    // Tested once per frame, the first time right after the end of the frame. A sound scheduled for later has not
    // played yet; it ends once it has played and stopped.
    for (;;) {
        const engine::AudioSource* s = sound.Get();
        if (!s || s->IsDestroyed() || (s->plays() > 0 && !s->isPlaying())) break;
        co_await engine::NextFrame{};
    }
    // Taken off the list before the callback runs, so a callback that asks for the sources no
    // longer finds this one.
    std::erase(Static(engine()).audioSources, sound);
    callback();
}

void AudioManager::OnLateFrame() {
    const float timeScale = static_cast<float>(engine().clock().timeScale);
    // Only a change is passed on, and it replaces the pitch rather than scaling it: a sound played
    // at 1.5 gets 0.5 when the scale goes to 0.5. The last scale starts at 1, so a host made while
    // the scale is already different applies it in its first late frame.
    if (timeScale == lastTimeScale_) return;
    lastTimeScale_ = timeScale;
    // A copy: a pitch change runs no code of ours, but the walk is over the entries present now.
    const std::vector<engine::Handle<engine::AudioSource>> sources = Static(engine()).audioSources;
    for (const engine::Handle<engine::AudioSource>& source : sources)
        if (engine::AudioSource* s = source.Get(); s && !s->IsDestroyed()) s->SetPitch(timeScale);
}

// Destroyed sources are skipped in the result but stay in the shared list.
std::vector<engine::Handle<engine::AudioSource>> AudioManager::Listed(engine::Engine& engine, bool looping) {
    std::vector<engine::Handle<engine::AudioSource>> out;
    for (const engine::Handle<engine::AudioSource>& source : Static(engine).audioSources)
        if (const engine::AudioSource* s = source.Get(); s && !s->IsDestroyed() && s->loop() == looping)
            out.push_back(source);
    return out;
}

std::vector<engine::Handle<engine::AudioSource>> AudioManager::GetLoopAudioSources(engine::Engine& engine) {
    return Listed(engine, true);
}

std::vector<engine::Handle<engine::AudioSource>> AudioManager::GetNoneLoopAudioSources(engine::Engine& engine) {
    return Listed(engine, false);
}

// This is the live list, not a copy: Play adds to it and a sound's end routine erases from it, so
// do not hold iterators across either.
const std::vector<engine::Handle<engine::AudioSource>>& AudioManager::AudioSources(engine::Engine& engine) {
    return Static(engine).audioSources;
}

}  // namespace CorvelTools
