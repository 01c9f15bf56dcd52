/*
 * Plays clips on SDL2_mixer channels, with one voice slot per channel, found by id. The
 * constructor starts a thread that opens the device and writes only into opened_; FinishOpening
 * joins it before the device is used. Start gets its samples through SamplesOf and AtPitch. Later
 * changes of pitch or looping mostly restart the channel at a computed point through PlayFrom,
 * with Position keeping time by the clock. A voice keeps alive the memory its channel reads, so
 * the channel must stop or take another chunk before that memory goes.
 */
#include "engine/backend/sdl/MixerOutput.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <system_error>

#include "engine/json/BoundedFile.h"

namespace engine::sdl {

namespace {

constexpr int kFrequency = 44100;
// At 44100 frames a second a buffer of 1024 lasts about 23 ms; a larger one would make sounds
// start later.
constexpr int kBufferFrames = 1024;

}  // namespace

MixerOutput::MixerOutput(LineSink report) : report_(std::move(report)) {
    try {
        opener_ = std::thread([this] {
            Open(opened_);
            SDL_TLSCleanup();  // SDL keeps its error text per thread, and frees it only in threads it made itself
        });
    } catch (const std::system_error&) {
        Open(opened_);  // no thread to be had: opened here, the slow way
    }
}

// May run on the opening thread, so it writes no member except through `out` and queues its
// messages there; FinishOpening reports them on the caller's thread.
void MixerOutput::Open(Opened& out) {
    out.audio.emplace(SDL_INIT_AUDIO);
    if (!out.audio->ok()) {
        out.lines.push_back("audio: no audio device (" + out.audio->error() + "); the game plays without sound");
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_OPUS);
    if (Mix_OpenAudio(kFrequency, AUDIO_S16SYS, 2, kBufferFrames) != 0) {
        out.lines.push_back("audio: no audio device (" + SdlError() + "); the game plays without sound");
        Mix_Quit();
        return;
    }
    out.open = true;
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may settle on another rate or channel count than asked. PlayFrom cuts samples by
    // these numbers, so they are read back.
    Mix_QuerySpec(&frequency, &format, &channels);
    out.device = DeviceFormat{frequency, format, channels};
    Mix_AllocateChannels(kChannels);
}

// Takes over the thread's result once. The join is what lets opened_ be read without a lock, so
// the first call that needs the device may wait here.
void MixerOutput::FinishOpening() {
    if (settled_) return;
    settled_ = true;
    if (opener_.joinable()) opener_.join();
    open_ = opened_.open;
    device_ = opened_.device;
    for (const std::string& line : opened_.lines) Say(report_, line);
    opened_.lines.clear();
}

MixerOutput::~MixerOutput() {
    // Needed even if nothing was played: destroying a std::thread that is still joinable ends the
    // program.
    FinishOpening();
    if (!open_) return;
    // Channels halt first, then voices and decoded clips let go of their chunks, and only then
    // does the mixer close.
    Mix_HaltChannel(-1);
    for (Voice& v : voices_) v = Voice{};
    decoded_.clear();
    Mix_CloseAudio();
    Mix_Quit();
}

std::shared_ptr<const AudioSamples> MixerOutput::Decode(const AudioClip& clip, std::string* error) {
    FinishOpening();
    // Null with *error left alone means silence and not a failure; SamplesOf reports only when
    // there is an error text.
    if (!open_ || clip.file.empty()) return nullptr;  // silent: nothing to decode for
    if (!(clip.duration <= kMaxSeconds)) {  // NaN too
        *error = "lasts more than " + std::to_string(static_cast<int>(kMaxSeconds)) +
                 " seconds (by its header), longer than a sound may be";
        return nullptr;
    }
    const std::optional<std::string> bytes = ReadBoundedFile(clip.file, kMaxFileBytes, error);
    if (!bytes) return nullptr;
    SDL_RWops* in = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    // The 1 makes the mixer close `in`. The chunk holds its own decoded samples, so `bytes` may go
    // on return.
    ChunkPtr chunk(in ? Mix_LoadWAV_RW(in, 1) : nullptr);
    if (!chunk) {
        *error = "cannot be decoded (" + SdlError() + ")";
        return nullptr;
    }
    return std::make_shared<MixerClip>(std::move(chunk), device_);
}

std::shared_ptr<const MixerClip> MixerOutput::SamplesOf(const AudioClip& clip) {
    // Samples of another kind than MixerClip cast to null, and the clip is silent.
    if (clip.samples) return std::dynamic_pointer_cast<const MixerClip>(clip.samples);
    if (clip.file.empty()) return nullptr;
    // The entry is made before decoding, so a file that fails stays as null and is neither read
    // nor reported again.
    const auto [at, added] = decoded_.try_emplace(clip.file);
    if (added) {
        std::string error;
        at->second = std::static_pointer_cast<const MixerClip>(Decode(clip, &error));
        if (!at->second && !error.empty())
            Say(report_, "audio: sound \"" + clip.name + "\" (" + clip.file.filename().string() + ") " + error +
                             "; it is not heard");
    }
    return at->second;
}

MixerOutput::Voice* MixerOutput::Find(VoiceId id) {
    FinishOpening();
    // Free slots carry id 0, so searching for it would match one of them.
    if (id == 0) return nullptr;
    for (Voice& v : voices_) {
        if (v.id != id) continue;
        // A voice that came to its end is gone (a held or paused one still counts as playing).
        if (Mix_Playing(ChannelOf(v)) == 0) {
            v = Voice{};
            return nullptr;
        }
        return &v;
    }
    return nullptr;
}


// Seconds into the samples being played, not into the clip: a 3 s clip at pitch 2 runs from 0 to
// 1.5. A looping voice counts on past the length, and the code that uses the value wraps it.
double MixerOutput::Position(const Voice& v) const {
    double at = v.offset;
    if (v.counting) at += std::chrono::duration<double>(Clock::now() - v.since).count();
    return at;
}

// An id comes back even when nothing will be heard; Find then knows no such voice, and later calls
// with it do nothing. 0 means no channel could be had.
VoiceId MixerOutput::Start(const AudioClip& clip, float gain, float pitch, bool loop) {
    if (++next_ == 0) next_ = 1;
    const VoiceId id = next_;
    FinishOpening();
    if (!open_) return id;  // silent, as a voice that is not heard
    std::shared_ptr<const MixerClip> mixed = SamplesOf(clip);
    if (!mixed) return id;
    std::shared_ptr<const MixerClip::Samples> samples = mixed->AtPitch(pitch);
    float samplePitch = pitch == 0 ? 1 : pitch;
    if (!samples) {
        // `pitch` keeps what was asked and `samplePitch` what really plays; SetPitch needs the
        // second to work out the place in the clip.
        samples = mixed->AtPitch(1);
        samplePitch = 1;
    }
    const int channel = Mix_PlayChannel(-1, samples->chunk.get(), loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels) {
        if (channel >= kChannels) Mix_HaltChannel(channel);
        return 0;  // every channel is busy
    }
    Voice& v = voices_[static_cast<size_t>(channel)];
    v = Voice{};
    v.id = id;
    v.clip = std::move(mixed);
    v.samples = std::move(samples);
    v.pitch = pitch;
    v.samplePitch = samplePitch;
    v.loop = loop;
    v.since = Clock::now();
    v.counting = true;
    // MIX_MAX_VOLUME is 128, so a gain of 0.5 becomes 64.
    Mix_Volume(channel, static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (pitch == 0 || paused_) Hold(v);
    if (pitch == 0) v.counting = false;
    return id;
}

void MixerOutput::Hold(Voice& v) {
    // Must come before counting is cleared, since Position adds the running time only while it is
    // set.
    v.offset = Position(v);
    v.counting = false;
    Mix_Pause(ChannelOf(v));
}

// Restarts the voice's channel at `seconds` into `samples` and leaves it moving unless everything
// is paused. A voice that does not loop and is past its end is cleared instead.
void MixerOutput::PlayFrom(Voice& v, std::shared_ptr<const MixerClip::Samples> samples, float samplePitch,
                           double seconds) {
    const Mix_Chunk& whole = *samples->chunk;
    const auto frame = static_cast<Uint32>(std::max(1, device_.FrameBytes()));
    const Uint32 frames = whole.alen / frame;
    const double length = static_cast<double>(frames) / device_.frequency;
    if (v.loop && length > 0) seconds = std::fmod(seconds, length);
    const Uint32 start = std::min(frames, static_cast<Uint32>(std::max(0.0, seconds) * device_.frequency));
    const int channel = ChannelOf(v);
    ChunkPtr part;
    std::vector<Uint8> turned;
    if (start == 0 || (!v.loop && start >= frames)) {
        if (start >= frames && !v.loop) {  // past its end: nothing left to play
            Mix_HaltChannel(channel);
            v = Voice{};
            return;
        }
    } else if (v.loop) {
        // From the point to the end, then the beginning up to it: going round from there.
        turned.resize(static_cast<size_t>(frames) * frame);
        // With 4-byte frames at 44100 Hz, a 1.5 s loop asked for 2 s wraps to 0.5 s: start is
        // 22050, cut is 88200, and the 176400 bytes after the cut go first.
        const size_t cut = static_cast<size_t>(start) * frame;
        std::memcpy(turned.data(), whole.abuf + cut, turned.size() - cut);
        std::memcpy(turned.data() + (turned.size() - cut), whole.abuf, cut);
        part.reset(Mix_QuickLoad_RAW(turned.data(), static_cast<Uint32>(turned.size())));
    } else {
        // Mix_QuickLoad_RAW points into the memory it is given without copying, so the voice keeps
        // `samples` while the part plays.
        part.reset(Mix_QuickLoad_RAW(whole.abuf + static_cast<size_t>(start) * frame, (frames - start) * frame));
    }
    Mix_Chunk* playing = part ? part.get() : samples->chunk.get();
    Mix_PlayChannel(channel, playing, v.loop ? -1 : 0);
    // The old part goes once the channel has let go of it.
    v.part = std::move(part);
    // Moving the vector keeps its buffer, so the pointer inside the part stays good.
    v.turned = std::move(turned);
    v.samples = std::move(samples);
    v.samplePitch = samplePitch;
    // Counted from the start of the whole samples even when a turned copy plays, so the next
    // restart cuts in the right place.
    v.offset = static_cast<double>(start) / device_.frequency;
    v.since = Clock::now();
    v.counting = true;
    if (paused_) Hold(v);
}

void MixerOutput::Stop(VoiceId id) {
    Voice* v = Find(id);
    if (!v) return;
    // Halted first, because clearing the slot lets go of the samples the channel is reading.
    Mix_HaltChannel(ChannelOf(*v));
    *v = Voice{};
}

void MixerOutput::SetGain(VoiceId id, float gain) {
    if (Voice* v = Find(id))
        Mix_Volume(ChannelOf(*v), static_cast<int>(std::lround(std::clamp(gain, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
}

void MixerOutput::SetPitch(VoiceId id, float pitch) {
    Voice* v = Find(id);
    if (!v || pitch == v->pitch) return;
    const bool wasHeld = v->pitch == 0;
    v->pitch = pitch;
    if (pitch == 0) {
        if (!wasHeld) Hold(*v);
        return;
    }
    // Where the clip is, in its own seconds, goes on at the new pitch.
    const double clipSeconds = Position(*v) * std::fabs(v->samplePitch);
    std::shared_ptr<const MixerClip::Samples> samples = v->clip->AtPitch(pitch);
    if (!samples) {
        // A held voice still has to move again, on the samples it already has.
        if (wasHeld && !paused_) {
            v->since = Clock::now();
            v->counting = true;
            Mix_Resume(ChannelOf(*v));
        }
        return;  // no copy at this pitch: it goes on as it was
    }
    // 0.5 s into the copy at pitch 2 is 1 s of the clip, which is 2 s into the copy at pitch 0.5.
    PlayFrom(*v, std::move(samples), pitch, clipSeconds / std::fabs(pitch));
}

void MixerOutput::SetLoop(VoiceId id, bool loop) {
    Voice* v = Find(id);
    if (!v || v->loop == loop) return;
    v->loop = loop;
    const double length = static_cast<double>(v->samples->chunk->alen / std::max(1, device_.FrameBytes())) /
                          device_.frequency;
    if (!loop) {
        // The pass it is in is its last.
        const double left = length - std::fmod(Position(*v), length);
        // 1 s into a 1.5 s pass leaves 500 ms. The channel itself still loops and only this timer
        // ends it; at least 1, as 0 would set no limit.
        if (v->counting) Mix_ExpireChannel(ChannelOf(*v), std::max(1, static_cast<int>(std::lround(left * 1000))));
        // Position still needs the old `since`, so that is reset afterwards.
        v->offset = std::fmod(Position(*v), length);
        v->since = Clock::now();
        if (!v->counting) {
            // Held: it goes on (and ends) once it moves again.
            PlayFrom(*v, v->samples, v->samplePitch, v->offset);
            Hold(*v);
        }
        return;
    }
    // PlayFrom sets the voice moving, so a held one is held again. Starting the channel anew also
    // drops a timer left by turning looping off.
    const bool held = !v->counting;
    PlayFrom(*v, v->samples, v->samplePitch, Position(*v));
    if (held && v->id) Hold(*v);
}

void MixerOutput::SetPaused(bool paused) {
    FinishOpening();
    if (paused == paused_) return;
    paused_ = paused;
    for (Voice& v : voices_) {
        if (!v.id) continue;
        if (paused) {
            if (v.counting) Hold(v);
        } else if (v.pitch != 0) {
            // The clock starts afresh, so the pause is not counted. A voice at pitch 0 stays held
            // until SetPitch moves it.
            v.since = Clock::now();
            v.counting = true;
            Mix_Resume(ChannelOf(v));
        }
    }
}

bool MixerOutput::Playing(VoiceId id) {
    // Find also frees the slot of a voice that has ended, so asking can change state.
    return Find(id) != nullptr;
}

}  // namespace engine::sdl
