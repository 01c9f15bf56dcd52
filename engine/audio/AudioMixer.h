#pragma once
// The audio mixer: a tree of groups that audio sources play into, each with a volume in decibels. A group may expose
// its volume as a named parameter ("Music Volume") that the game sets at run time; clearing a parameter returns the
// group to its authored volume. A source's loudness is its own volume times the linear gain of its group and every
// group above it; -80 dB (the floor) is silence.
//
//   "groups": [{"name": "Master"},
//              {"name": "Music", "parent": "Master", "parameter": "Music Volume"},
//              {"name": "SFX", "parent": "Master", "parameter": "SFX Volume", "volume": 0}]
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

namespace engine {

struct AudioMixerGroup {
    std::string name;
    std::string parent;     // "" for a top group
    std::string parameter;  // the exposed name of its volume; "" when not exposed
    float volume = 0;       // authored volume, dB
};

// The groups as one value, so a scene's groups are checked as a whole when the scene loads (AudioMixerGroupsCodec.h).
struct AudioMixerGroupList {
    std::vector<AudioMixerGroup> groups;
};

class AudioMixer : public Component {
public:
    static constexpr std::string_view kTypeName = "AudioMixer";
    static constexpr float kMinDecibels = -80;  // silence
    static constexpr float kMaxDecibels = 20;

    AudioMixer();

    const std::vector<AudioMixerGroup>& groups() const { return groups_; }
    // Replaces the groups (parameters set earlier are cleared). A group naming an unknown parent, a name or
    // parameter used twice, or a loop of parents logs one line and keeps the groups as they were.
    bool SetGroups(std::vector<AudioMixerGroup> groups);
    // Whether groups make a tree: names given and unique, parameters unique, parents known, no loops, finite
    // volumes. Fills each group's parent index when given; false with one line otherwise.
    static bool CheckGroups(const std::vector<AudioMixerGroup>& groups, std::vector<int>* parents, std::string* error);

    // Sets an exposed parameter, clamped to -80..20 dB; false (and one log line) for an unknown name or a value that
    // is not a number.
    bool SetFloat(std::string_view parameter, float decibels);
    // The parameter's current value (its group's authored volume until set); nullopt for an unknown name.
    std::optional<float> GetFloat(std::string_view parameter) const;
    // Back to the authored volume; false for an unknown name.
    bool ClearFloat(std::string_view parameter);
    // Every exposed parameter with its current value, for inspection.
    nlohmann::json ParametersJson() const;

    bool HasGroup(std::string_view group) const { return FindGroup(group) >= 0; }
    // Linear gain of a group, its parents' included; 1 for an unknown group (as if routed straight out).
    float GroupGain(std::string_view group) const;

    static float DecibelsToGain(float decibels);

private:
    int FindGroup(std::string_view name) const;
    int FindParameter(std::string_view parameter) const;
    float VolumeOf(size_t group) const;

    std::vector<AudioMixerGroup> groups_;
    std::vector<int> parents_;                 // index of each group's parent, -1 for top groups
    std::vector<std::optional<float>> set_;    // per group: the value its parameter was set to
};

}  // namespace engine
