#pragma once
// A sound emitter on a scene object: its clip, volume, pitch, loop and mute settings, the mixer group it plays into,
// and what it is playing. Play() restarts the clip from its beginning; PlayOneShot(clip) plays a clip once on top of
// whatever plays, leaving `clip` alone. Playback runs in real time, faster or slower with the pitch (its size: a
// negative pitch plays backwards, as long), so a clip that does not loop stops playing once its length over the
// pitch has passed; pitch 0 holds it. A source stops when it becomes inactive or disabled, holds while the
// application is paused, and refuses to play while inactive.
//
// The state is kept here whatever the output: with Speakers in the scene the voices also sound through its output.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/backend/AudioOutput.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace engine {

class AudioMixer;
class Speakers;

class AudioSource : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioSource";
    static constexpr size_t kMaxVoices = 8;  // one for the clip, the rest for one-shots; the oldest one-shot yields
    static constexpr float kMaxPitch = 3;

    std::shared_ptr<const AudioClip> clip;  // what Play() plays; a change applies at the next Play()
    bool mute = false;
    bool playWhenActivated = false;  // starts the clip each time the source becomes active (music)
    Handle<AudioMixer> mixer;        // empty: plays straight out
    std::string outputGroup;         // the mixer group it plays into

    float volume() const { return volume_; }
    void SetVolume(float volume);  // clamped to 0..1
    float pitch() const { return pitch_; }
    void SetPitch(float pitch);    // clamped to -3..3
    bool loop() const { return loop_; }
    // Takes effect on the playing clip too: turning it off lets the current pass finish.
    void SetLoop(bool loop);

    void Play();
    void Stop();
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1);

    bool isPlaying() const;
    // Seconds into the clip that Play() started (wrapped when looping); 0 when it is not playing.
    double time() const;
    // How many times playback has started (Play and PlayOneShot) since the source was made.
    int64_t plays() const { return plays_; }

    // Loudness after mute, volume and the mixer group's gain (linear).
    float EffectiveGain() const;

protected:
    void OnActivated() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDeactivated() override;
    void OnPauseChanged(bool paused) override;

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        double start = 0;  // on the playback cursor
        float scale = 1;   // one-shot volume scale
        VoiceId id = 0;
        bool loop = false;
        bool main = false;  // the clip Play() started
    };

    // Brings the playback cursor up to the engine's real time.
    void Sync();
    double CursorNow() const;
    bool Finished(const Voice& voice, double cursor) const;
    void Reap();
    void StartVoice(const std::shared_ptr<const AudioClip>& voiceClip, float scale, bool main);
    void RemoveVoice(size_t index);
    bool CanPlay(std::string_view what);
    // It moves while a voice that will end plays (see Component::SetMoving).
    void UpdateMoving();
    AudioOutput* Output();

    float volume_ = 1;
    float pitch_ = 1;
    bool loop_ = false;
    int64_t plays_ = 0;
    double cursor_ = 0;    // seconds of playback at |pitch| since the source was made
    double syncedAt_ = 0;  // the engine's real time the cursor was brought up to
    bool paused_ = false;
    float sentGain_ = -1;  // the gain the output last heard, so it hears only changes
    std::array<Voice, kMaxVoices> voices_;
    size_t voiceCount_ = 0;
    Handle<Speakers> speakers_;
};

}  // namespace engine
