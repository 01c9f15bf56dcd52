/*
 * Turns the time since a state was entered into a time within the clip, and a time within the clip
 * into the value of one track.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

Vec3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return {};
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The first key after `time`; the one before it exists because time > keys.front().time.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (property == AnimatedProperty::Active) return a.value;
    // Keys at 1 s and 3 s sampled at 1.5 s give p = 0.25. Strictly increasing key times keep the
    // divisor above zero.
    const float p = (time - a.time) / (b.time - a.time);
    auto lerp = [p](float x, float y) { return x + (y - x) * p; };
    return Vec3{lerp(a.value.x, b.value.x), lerp(a.value.y, b.value.y), lerp(a.value.z, b.value.z)};
}

float AnimationClip::LocalTime(double sinceEntry) const {
    if (sinceEntry <= 0 || duration <= 0) return 0;
    if (!loop) return static_cast<float>(sinceEntry >= duration ? duration : sinceEntry);
    // A 2 s loop entered 5 s ago is at 1 s.
    return static_cast<float>(std::fmod(sinceEntry, duration));
}

}  // namespace engine
