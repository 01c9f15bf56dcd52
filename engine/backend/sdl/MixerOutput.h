#pragma once
// The audio output of the desktop: voices played by SDL2_mixer on the default audio device. Each voice is a mixer
// channel playing a clip's chunk at the voice's pitch (MixerClip's copies), at its gain, once or looping. A pitch or
// loop change mid-way goes on from where the voice is: the clip at the new pitch from the same point, a loop turned
// on keeps going round from there, one turned off ends at the end of the pass it is in. Pitch 0 holds a voice.
//
// Finding and opening the device (SDL probes PulseAudio, PipeWire and ALSA in turn) takes long enough to hold up the
// first frame, so it happens on a worker thread started by the constructor. The first call that needs the device
// waits for it, so a sound asked for in the first frames is played, only later; until then the main thread does
// the rest of the start-up. A clip the library has not decoded is decoded the first time it plays, and kept.
//
// Without an audio device (none, or busy) the output says so in one line and stays silent: clips are not decoded and
// voices are handed out as the silent output would, so the game plays on.
#include <array>
#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/backend/AudioOutput.h"
#include "engine/backend/sdl/MixerClip.h"
#include "engine/log/LineSink.h"
#include "engine/backend/sdl/SdlLibrary.h"

namespace engine::sdl {

class MixerOutput final : public AudioOutput {
public:
    static constexpr int kChannels = 32;
    // Longer sound files are not decoded: the game's are seconds long, and a decoded minute is 10 MB.
    static constexpr double kMaxSeconds = 600;
    static constexpr size_t kMaxFileBytes = 32u << 20;

    explicit MixerOutput(LineSink report);
    ~MixerOutput() override;
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;

    // Waits until the device is open (or known to be missing) and says what the opening met; every other call does
    // this first. The window calls it once its first frame is up.
    void FinishOpening();
    // Whether a device is open (false: silent).
    bool ok() {
        FinishOpening();
        return opened_.open;
    }

    std::shared_ptr<const AudioSamples> Decode(const AudioClip& clip, std::string* error) override;
    VoiceId Start(const AudioClip& clip, float gain, float pitch, bool loop) override;
    void Stop(VoiceId voice) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void SetPaused(bool paused) override;

    // Whether the voice is still sounding (false once it ended, was stopped or never had a channel).
    bool Playing(VoiceId voice);

private:
    using Clock = std::chrono::steady_clock;
    // What the opener thread makes; only it touches this until it is joined.
    struct Opened {
        std::optional<SdlSubsystem> audio;
        bool open = false;
        DeviceFormat device;
        std::vector<std::string> lines;  // said on the main thread, where the report may be called
    };
    static void Open(Opened& out);
    struct Voice {
        VoiceId id = 0;
        std::shared_ptr<const MixerClip> clip;
        std::shared_ptr<const MixerClip::Samples> samples;  // what plays, at `samplePitch`
        ChunkPtr part;          // the samples from a point on (or turned round to loop from it), when restarted there
        std::vector<Uint8> turned;  // the bytes of a part that loops from a point
        float pitch = 1;        // as asked; 0 holds
        float samplePitch = 1;  // of `samples`
        bool loop = false;
        double offset = 0;      // seconds into `samples` at `since`
        Clock::time_point since;
        bool counting = false;  // time passes for it (not held, not paused)
    };

    // The voice while it sounds (or is held); null once it ended or was stopped.
    Voice* Find(VoiceId id);
    int ChannelOf(const Voice& voice) const { return static_cast<int>(&voice - voices_.data()); }
    // Seconds into its samples now.
    double Position(const Voice& voice) const;
    void Hold(Voice& voice);
    // Plays `samples` on the voice's channel from `seconds` in.
    void PlayFrom(Voice& voice, std::shared_ptr<const MixerClip::Samples> samples, float samplePitch, double seconds);
    // The clip's samples: the library's when it decoded them, else decoded now (once: a clip that cannot be is
    // reported the first time and stays silent).
    std::shared_ptr<const MixerClip> SamplesOf(const AudioClip& clip);

    LineSink report_;
    Opened opened_;
    std::thread opener_;
    bool settled_ = false;  // the opening is over and what it met was said
    bool open_ = false;
    DeviceFormat device_;
    std::map<std::filesystem::path, std::shared_ptr<const MixerClip>> decoded_;  // by file; null: cannot be
    std::array<Voice, kChannels> voices_;  // by channel
    VoiceId next_ = 0;
    bool paused_ = false;
};

}  // namespace engine::sdl
