/*
 * Holds one decoded sound and hands out versions of it at other pitches, each resampled from the
 * original chunk on first request and cached by pitch in whole steps. AtPitch looks a copy up or
 * makes room for it, and Resample builds it. Callers share ownership of what they get, and that
 * share count tells the cache which copies may be dropped.
 */
#include "engine/backend/sdl/MixerClip.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace engine::sdl {

namespace {

// Silence fed in after the clip, in frames. It is multiplied by the speed rounded up, so a fast
// copy still gets this many after resampling: at speed 2, 8192 go in and 4096 come out.
constexpr size_t kTailFrames = 4096;

}  // namespace

MixerClip::MixerClip(ChunkPtr chunk, DeviceFormat device) : device_(device), own_(std::make_shared<Samples>()) {
    const int frame = std::max(1, device_.FrameBytes());
    own_->seconds = device_.frequency > 0 ? static_cast<double>(chunk->alen / frame) / device_.frequency : 0;
    own_->chunk = std::move(chunk);
}

std::shared_ptr<const MixerClip::Samples> MixerClip::AtPitch(float pitch) const {
    // Rounds to whole steps of 0.01: 1.234 becomes step 123 and gets the copy made at 1.23.
    // Anything that rounds to step 0 gets the clip itself, like step 100.
    const int step = static_cast<int>(std::lround(pitch / kPitchStep));
    if (step == 0 || step == static_cast<int>(std::lround(1 / kPitchStep))) return own_;
    lastUse_[step] = ++uses_;
    if (auto it = copies_.find(step); it != copies_.end()) return it->second;
    if (copies_.size() >= kMaxPitches) {
        // The least recently asked-for copy that nothing plays any more makes room.
        auto victim = copies_.end();
        // A count of 1 means only this map holds the copy. A voice keeps its share until its slot
        // is cleared, so the memory cannot go while a channel reads it.
        for (auto it = copies_.begin(); it != copies_.end(); ++it)
            if (it->second.use_count() == 1 && (victim == copies_.end() || lastUse_[it->first] < lastUse_[victim->first]))
                victim = it;
        if (victim == copies_.end()) return nullptr;  // every copy is sounding
        lastUse_.erase(victim->first);
        copies_.erase(victim);
    }
    std::shared_ptr<Samples> copy = Resample(static_cast<float>(step) * kPitchStep);
    if (!copy) return nullptr;
    return copies_.emplace(step, std::move(copy)).first->second;
}

std::shared_ptr<MixerClip::Samples> MixerClip::Resample(float pitch) const {
    const float speed = std::fabs(pitch);
    // Declaring a higher source rate shortens the sound: at pitch 2 on a 44100 Hz device the clip
    // is passed off as 88200 Hz, so 44100 frames come out as 22050.
    const int from = std::max(1, static_cast<int>(std::lround(device_.frequency * speed)));
    SDL_AudioStream* stream =
        SDL_NewAudioStream(device_.format, static_cast<Uint8>(device_.channels), from, device_.format,
                           static_cast<Uint8>(device_.channels), device_.frequency);
    if (!stream) return nullptr;
    auto copy = std::make_shared<Samples>();
    const Mix_Chunk& own = *own_->chunk;
    const size_t frame = static_cast<size_t>(std::max(1, device_.FrameBytes()));
    // The resampler holds back its last few frames; silence after the clip pushes them out, and the copy is cut to
    // the clip's length at the new speed.
    const std::vector<Uint8> silence(kTailFrames * frame * static_cast<size_t>(std::ceil(speed)),
                                     static_cast<Uint8>(SDL_AUDIO_ISSIGNED(device_.format) ? 0 : 0x80));
    bool ok = SDL_AudioStreamPut(stream, own.abuf, static_cast<int>(own.alen)) == 0 &&
              SDL_AudioStreamPut(stream, silence.data(), static_cast<int>(silence.size())) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        copy->bytes.resize(static_cast<size_t>(std::max(0, SDL_AudioStreamAvailable(stream))));
        ok = SDL_AudioStreamGet(stream, copy->bytes.data(), static_cast<int>(copy->bytes.size())) >= 0;
    }
    SDL_FreeAudioStream(stream);
    if (!ok) return nullptr;
    const auto frames = static_cast<size_t>(std::lround(static_cast<double>(own.alen / frame) / speed));
    copy->bytes.resize(std::min(copy->bytes.size() / frame, frames) * frame);
    if (pitch < 0) {
        // Backwards: the frames in the other order, each frame's channels as they were.
        const size_t frames = copy->bytes.size() / frame;
        // Frame i trades places with its mirror: of 5 frames, 0 and 4 swap, then 1 and 3, and 2
        // stays.
        for (size_t i = 0; i < frames / 2; ++i)
            std::swap_ranges(copy->bytes.begin() + static_cast<std::ptrdiff_t>(i * frame),
                             copy->bytes.begin() + static_cast<std::ptrdiff_t>((i + 1) * frame),
                             copy->bytes.begin() + static_cast<std::ptrdiff_t>((frames - 1 - i) * frame));
    }
    if (copy->bytes.empty()) copy->bytes.resize(frame);  // a chunk needs at least one frame
    // The chunk points into bytes without copying, so bytes must not be resized from here on.
    copy->chunk.reset(Mix_QuickLoad_RAW(copy->bytes.data(), static_cast<Uint32>(copy->bytes.size())));
    if (!copy->chunk) return nullptr;
    copy->seconds = static_cast<double>(copy->bytes.size() / frame) / device_.frequency;
    return copy;
}

}  // namespace engine::sdl
