/*
 * Keeps a tree of volume groups in three parallel vectors: the groups, their parents' indices and
 * the values set at run time. They are replaced together, and only after CheckGroups has accepted
 * the new groups, so an index into one fits the others. Parameter calls find a group by its
 * exposed name and change or read its slot in set_. VolumeOf chooses between that slot and the
 * authored volume, and GroupGain multiplies the results up the parent chain.
 */
#include "engine/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/json/JsonDescribe.h"

namespace engine {

// The starting state has to agree across the vectors: one unexposed top group, one parent index of
// -1 and one empty slot.
AudioMixer::AudioMixer() : groups_{{"Master", "", "", 0}}, parents_{-1}, set_(1) {}

bool AudioMixer::CheckGroups(const std::vector<AudioMixerGroup>& groups, std::vector<int>* parents,
                             std::string* error) {
    auto fail = [&](std::string message) {
        if (error) *error = std::move(message);
        return false;
    };
    std::vector<int> found(groups.size(), -1);
    for (size_t i = 0; i < groups.size(); ++i) {
        const AudioMixerGroup& g = groups[i];
        if (g.name.empty()) return fail("groups[" + std::to_string(i) + "] has no name");
        for (size_t j = 0; j < i; ++j) {
            if (groups[j].name == g.name) return fail("group \"" + g.name + "\" is declared twice");
            // An empty parameter means the volume is not exposed, so several groups may have one
            // without clashing.
            if (!g.parameter.empty() && groups[j].parameter == g.parameter)
                return fail("parameter \"" + g.parameter + "\" is exposed twice");
        }
        if (!std::isfinite(g.volume)) return fail("group \"" + g.name + "\" has a volume that is not a number");
    }
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].parent.empty()) continue;
        auto it = std::find_if(groups.begin(), groups.end(),
                               [&](const AudioMixerGroup& g) { return g.name == groups[i].parent; });
        if (it == groups.end()) return fail("group \"" + groups[i].name + "\" has no parent \"" + groups[i].parent + "\"");
        found[i] = static_cast<int>(it - groups.begin());
    }
    // A chain without a loop has fewer steps than there are groups, so counting past that number
    // proves a loop. A lone group naming itself as parent has found[0] = 0: step 1 passes, and
    // step 2 exceeds the size of 1 and fails.
    for (size_t i = 0; i < groups.size(); ++i) {
        size_t steps = 0;
        for (int at = found[i]; at >= 0; at = found[static_cast<size_t>(at)])
            if (++steps > groups.size()) return fail("group \"" + groups[i].name + "\" is its own ancestor");
    }
    // Written only on success, so a failed check leaves the caller's vector as it was.
    if (parents) *parents = std::move(found);
    return true;
}

bool AudioMixer::SetGroups(std::vector<AudioMixerGroup> groups) {
    std::vector<int> parents;
    std::string error;
    if (!CheckGroups(groups, &parents, &error)) {
        engine().log().Error("AudioMixer on " + object().path() + ": " + error + "; the groups are unchanged");
        return false;
    }
    groups_ = std::move(groups);
    parents_ = std::move(parents);
    // Every slot starts empty, so a value set earlier is dropped even if its parameter name is
    // still there.
    set_.assign(groups_.size(), std::nullopt);
    return true;
}

int AudioMixer::FindGroup(std::string_view name) const {
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AudioMixer::FindParameter(std::string_view parameter) const {
    // Unexposed groups store an empty parameter, so without this test an empty name would match
    // the first of them.
    if (parameter.empty()) return -1;
    for (size_t i = 0; i < groups_.size(); ++i)
        if (groups_[i].parameter == parameter) return static_cast<int>(i);
    return -1;
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
    const int group = FindParameter(parameter);
    if (group < 0) {
        engine().log().Error("AudioMixer on " + object().path() + ": no exposed parameter " + QuoteText(parameter));
        return false;
    }
    // NaN has to be caught before the clamp, which would pass it through; an infinity is simply
    // clamped to the nearer limit.
    if (std::isnan(decibels)) {
        engine().log().Error("AudioMixer on " + object().path() + ": " + QuoteText(parameter) + " cannot be set to NaN");
        return false;
    }
    set_[static_cast<size_t>(group)] = std::clamp(decibels, kMinDecibels, kMaxDecibels);
    return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
    const int group = FindParameter(parameter);
    if (group < 0) return std::nullopt;
    return VolumeOf(static_cast<size_t>(group));
}

bool AudioMixer::ClearFloat(std::string_view parameter) {
    const int group = FindParameter(parameter);
    if (group < 0) return false;
    set_[static_cast<size_t>(group)].reset();
    return true;
}

nlohmann::json AudioMixer::ParametersJson() const {
    nlohmann::json out = nlohmann::json::object();
    for (size_t i = 0; i < groups_.size(); ++i)
        if (!groups_[i].parameter.empty()) out[groups_[i].parameter] = VolumeOf(i);
    return out;
}

float AudioMixer::VolumeOf(size_t group) const {
    // CheckGroups asks only that an authored volume be finite, so its range is enforced here; a
    // set value was clamped by SetFloat.
    return set_[group] ? *set_[group] : std::clamp(groups_[group].volume, kMinDecibels, kMaxDecibels);
}

float AudioMixer::DecibelsToGain(float decibels) {
    // The floor gives exactly 0 where the formula would give 0.0001, and the negated test sends
    // NaN to silence too.
    if (!(decibels > kMinDecibels)) return 0;
    return std::pow(10.0f, std::min(decibels, kMaxDecibels) / 20.0f);
}

float AudioMixer::GroupGain(std::string_view group) const {
    float gain = 1;
    // Decibels become factors before they are combined: a group at -20 dB under a parent at -20 dB
    // gives 0.1 * 0.1 = 0.01. The walk ends because CheckGroups refuses loops.
    for (int at = FindGroup(group); at >= 0; at = parents_[static_cast<size_t>(at)])
        gain *= DecibelsToGain(VolumeOf(static_cast<size_t>(at)));
    return gain;
}

}  // namespace engine
