/*
 * Works out what is playing from a playback cursor that advances with real time multiplied by the
 * size of the pitch; the output is told of changes but never asked whether a voice has ended. Sync
 * folds the elapsed time into the cursor, and has to run before the pitch or the pause state
 * changes and before a voice takes its start from the cursor. The live voices fill the front of
 * voices_ in the order they started. Each frame drops the finished ones and passes a changed gain
 * to the rest.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioMixer.h"
#include "engine/audio/Speakers.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/json/JsonDescribe.h"

namespace engine {

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
}

void AudioSource::SetPitch(float pitch) {
    if (std::isnan(pitch)) return;
    Sync();  // the time played so far counts at the old pitch
    pitch_ = std::clamp(pitch, -kMaxPitch, kMaxPitch);
    // Uses the Speakers that StartVoice or Play already found and does not search the scene for
    // them.
    if (AudioOutput* output = speakers_ ? speakers_->output() : nullptr)
        for (size_t i = 0; i < voiceCount_; ++i) output->SetPitch(voices_[i].id, pitch_);
    UpdateMoving();
}

void AudioSource::SetLoop(bool value) {
    if (loop_ == value) return;
    Sync();
    loop_ = value;
    for (size_t i = 0; i < voiceCount_; ++i) {
        Voice& v = voices_[i];
        if (!v.main) continue;
        // Stopping the loop lets the current pass finish: the voice now ends where that pass does.
        const double length = v.clip->duration;
        // Moves the start to the beginning of the current pass. With a 4 s clip started at 0 and
        // the cursor at 10, fmod gives 2, so the start becomes 8 and the voice ends at 12. A zero
        // length is skipped because fmod would return NaN.
        if (!loop_ && length > 0) v.start = cursor_ - std::fmod(cursor_ - v.start, length);
        v.loop = loop_;
        if (AudioOutput* output = speakers_ ? speakers_->output() : nullptr) output->SetLoop(v.id, loop_);
    }
    UpdateMoving();
}

void AudioSource::UpdateMoving() {
    // A voice that will end is waited for, so its end is seen; a loop (or a held pitch) sounds on by itself.
    bool ending = false;
    for (size_t i = 0; i < voiceCount_ && !ending; ++i) ending = !voices_[i].loop;
    SetMoving(ending && !paused_ && pitch_ != 0);
}

// --- time --------------------------------------------------------------------------------------------------------

double AudioSource::CursorNow() const {
    if (paused_) return cursor_;
    // Holds the cursor still, rather than moving it back, if the clock reads earlier than the last
    // sync.
    const double elapsed = engine().clock().unscaledTime - syncedAt_;
    // Three real seconds at pitch -2 move the cursor on by 6.
    return cursor_ + std::max(elapsed, 0.0) * std::fabs(pitch_);
}

void AudioSource::Sync() {
    cursor_ = CursorNow();
    syncedAt_ = engine().clock().unscaledTime;
}

bool AudioSource::Finished(const Voice& voice, double cursor) const {
    // A nanosecond of slack: frame times summed in binary fall just short of round lengths.
    return !voice.loop && cursor - voice.start >= voice.clip->duration - 1e-9;
}

void AudioSource::Reap() {
    const double cursor = CursorNow();
    // Runs from the back because RemoveVoice shifts later voices down, which leaves the indices
    // still to be visited unchanged.
    for (size_t i = voiceCount_; i-- > 0;)
        if (Finished(voices_[i], cursor)) RemoveVoice(i);
}

// Shifting, rather than swapping in the last voice, keeps the start order that StartVoice relies
// on to find the oldest. Resetting the freed slot releases its hold on the clip. The index must be
// below voiceCount_.
void AudioSource::RemoveVoice(size_t index) {
    for (size_t i = index; i + 1 < voiceCount_; ++i) voices_[i] = std::move(voices_[i + 1]);
    voices_[--voiceCount_] = Voice{};
}

bool AudioSource::isPlaying() const {
    // A finished voice stays in the array until the next Reap, so the count alone would not tell
    // whether something still plays.
    const double cursor = CursorNow();
    for (size_t i = 0; i < voiceCount_; ++i)
        if (!Finished(voices_[i], cursor)) return true;
    return false;
}

double AudioSource::time() const {
    const double cursor = CursorNow();
    for (size_t i = 0; i < voiceCount_; ++i) {
        const Voice& v = voices_[i];
        if (!v.main || Finished(v, cursor)) continue;
        const double length = v.clip->duration;
        const double played = cursor - v.start;
        // A looping 4 s clip that has played for 10 s reports 2. A looping clip of zero length
        // takes the other branch and reports 0, not the NaN fmod would give.
        return v.loop && length > 0 ? std::fmod(played, length) : std::min(played, length);
    }
    return 0;
}

// --- playing -----------------------------------------------------------------------------------------------------

AudioOutput* AudioSource::Output() {
    if (!speakers_) {
        if (Speakers* found = engine().FindComponent<Speakers>()) speakers_ = found->handleAs<Speakers>();
    }
    return speakers_ ? speakers_->output() : nullptr;
}

bool AudioSource::CanPlay(std::string_view what) {
    if (IsActiveAndEnabled()) return true;
    engine().log().Error("AudioSource on " + object().path() + ": cannot " + std::string(what) +
                         " while the source is inactive or disabled");
    return false;
}

void AudioSource::StartVoice(const std::shared_ptr<const AudioClip>& voiceClip, float scale, bool main) {
    Sync();
    // Ended voices go first, so that they do not cost a sounding one-shot its place when the array
    // is full.
    Reap();
    AudioOutput* output = Output();
    if (voiceCount_ == kMaxVoices) {
        // Full: the oldest one-shot gives way (the main voice, if any, is never taken).
        size_t oldest = 0;
        while (oldest < voiceCount_ && voices_[oldest].main) ++oldest;
        // Play removes the old main voice before starting another, so at most one is main and the
        // search stops at index 0 or 1.
        if (output) output->Stop(voices_[oldest].id);
        RemoveVoice(oldest);
    }
    // The first voice starts at the current gain, so the output need not hear it again.
    if (voiceCount_ == 0) sentGain_ = EffectiveGain();
    Voice& v = voices_[voiceCount_++];
    v.clip = voiceClip;
    v.start = cursor_;
    v.scale = scale;
    v.loop = main && loop_;
    v.main = main;
    // If other voices are sounding, sentGain_ keeps its old value here, so OnFrame still notices a
    // changed gain and sends it to them. Without an output the id is 0 and the voice is tracked
    // all the same.
    v.id = output ? output->Start(*voiceClip, EffectiveGain() * scale, pitch_, v.loop) : 0;
    ++plays_;
    UpdateMoving();
}

void AudioSource::Play() {
    // A missing clip returns before CanPlay, so it does nothing and logs nothing.
    if (!clip || !CanPlay("play")) return;
    // Only the main voice is cut off; one-shots play on.
    for (size_t i = voiceCount_; i-- > 0;) {
        if (!voices_[i].main) continue;
        if (AudioOutput* output = Output()) output->Stop(voices_[i].id);
        RemoveVoice(i);
    }
    StartVoice(clip, 1, true);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay("play a one-shot")) return;
    // The clamp would let NaN through to the output, so it counts as full volume.
    if (std::isnan(volumeScale)) volumeScale = 1;
    StartVoice(oneShot, std::clamp(volumeScale, 0.0f, 1.0f), false);
}

void AudioSource::Stop() {
    AudioOutput* output = speakers_ ? speakers_->output() : nullptr;
    for (size_t i = 0; i < voiceCount_; ++i)
        if (output) output->Stop(voices_[i].id);
    while (voiceCount_ > 0) RemoveVoice(voiceCount_ - 1);
    UpdateMoving();
}

float AudioSource::EffectiveGain() const {
    // Muting changes only the gain: the cursor keeps advancing, so unmuting comes back in further
    // along the clip.
    if (mute) return 0;
    const AudioMixer* m = mixer.Get();
    return volume_ * (m && !outputGroup.empty() ? m->GroupGain(outputGroup) : 1.0f);
}

// --- notifications -----------------------------------------------------------------------------------------------

void AudioSource::OnActivated() {
    Sync();
    if (playWhenActivated) Play();
}

void AudioSource::OnStart() {
    const AudioMixer* m = mixer.Get();
    if (m && !outputGroup.empty() && !m->HasGroup(outputGroup))
        engine().log().Error("AudioSource on " + object().path() + ": the mixer has no group " + QuoteText(outputGroup) +
                             "; it plays at full group volume");
}

void AudioSource::OnFrame() {
    if (voiceCount_ == 0) return;
    Reap();
    UpdateMoving();
    // Mixer fades and volume changes reach the voices that are sounding.
    AudioOutput* output = speakers_ ? speakers_->output() : nullptr;
    // Leaving before sentGain_ is updated means a gain that no output heard is not recorded as
    // sent.
    if (!output) return;
    const float gain = EffectiveGain();
    if (gain == sentGain_) return;
    sentGain_ = gain;
    // Each voice keeps its own scale: a source gain of 0.5 and a one-shot scale of 0.5 send 0.25.
    for (size_t i = 0; i < voiceCount_; ++i) output->SetGain(voices_[i].id, gain * voices_[i].scale);
}

void AudioSource::OnDeactivated() { Stop(); }

void AudioSource::OnPauseChanged(bool paused) {
    // Has to come before the flag changes. On pausing it counts the time played so far; on
    // resuming, with paused_ still true, it leaves the cursor alone and moves only syncedAt_, so
    // the paused time is skipped.
    Sync();
    paused_ = paused;
    UpdateMoving();
}

}  // namespace engine
