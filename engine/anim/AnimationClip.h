#pragma once
// A keyframed clip: tracks that move one property of the animator's object (or of a descendant) over time, sampled by
// linear interpolation, and events at clip times. Clips are immutable once loaded; animators share them.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Vec3.h"

namespace engine {

enum class AnimatedProperty : uint8_t {
    Position,  // the object's own position, in reference units (added to its layout position)
    Scale,
    Rotation,  // Euler degrees
    Opacity,   // the alpha of the target's CanvasGroup, else of its Image, else of its Text
    Active,    // the target's active flag; steps, never blends
};

struct Keyframe {
    float time = 0;
    Vec3 value;  // Opacity uses x; Active uses x != 0
};

struct AnimationTrack {
    static constexpr uint8_t kX = 1, kY = 2, kZ = 4, kAll = kX | kY | kZ;

    AnimatedProperty property = AnimatedProperty::Position;
    std::string path;       // the target: "" for the animator's object, else child names below it ("Panel/Hand")
    uint8_t axes = kAll;    // which components of a Vec3 property the keys set; the others are left alone
    std::vector<Keyframe> keys;  // at least one, strictly increasing times

    // The value at `time`: the first key's before it, the last key's after it, linear in between (Active steps).
    Vec3 Sample(float time) const;
};

// An event at a clip time. It calls the direct operation (on a component of the animator's own object) when it names
// one, and every call a scene file bound to its name.
struct AnimationEvent {
    double time = 0;
    std::string name;       // may be empty when the event only calls directly
    std::string component;  // empty: no direct call
    std::string method;
    nlohmann::json args = nlohmann::json::array();
};

struct AnimationClip {
    double duration = 0;  // seconds; 0 is a pose held with no motion
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // in time order

    // Time within the clip for a time since the state was entered: wraps when looping, stops at the end otherwise.
    float LocalTime(double sinceEntry) const;
};

}  // namespace engine
