#include "engine/audio/AudioMixerGroupsCodec.h"

#include <cmath>

namespace engine {

nlohmann::json CustomCodec<AudioMixerGroupList>::Write(const AudioMixerGroupList& list) const {
    nlohmann::json out = nlohmann::json::array();
    for (const AudioMixerGroup& g : list.groups) {
        nlohmann::json group = {{"name", g.name}, {"volume", g.volume}};
        if (!g.parent.empty()) group["parent"] = g.parent;
        if (!g.parameter.empty()) group["parameter"] = g.parameter;
        out.push_back(std::move(group));
    }
    return out;
}

bool CustomCodec<AudioMixerGroupList>::Read(const nlohmann::json& in, AudioMixerGroupList& out, const ConvertContext&,
                                            ConvertError& error) const {
    if (!in.is_array()) return error.Fail("expected array of groups, got " + Describe(in));
    std::vector<AudioMixerGroup> groups;
    for (size_t i = 0; i < in.size(); ++i) {
        const nlohmann::json& g = in[i];
        auto fail = [&](std::string_view member, std::string message) {
            error.where = "[" + std::to_string(i) + "]" + std::string(member);
            return error.Fail(std::move(message));
        };
        if (!g.is_object()) return fail("", "expected object, got " + Describe(g));
        AudioMixerGroup group;
        for (const auto& [key, value] : g.items()) {
            std::string* text = key == "name" ? &group.name : key == "parent" ? &group.parent
                              : key == "parameter" ? &group.parameter : nullptr;
            if (text) {
                if (!value.is_string()) return fail("." + key, "expected string, got " + Describe(value));
                *text = value.get<std::string>();
            } else if (key == "volume") {
                if (!value.is_number() || !std::isfinite(value.get<double>()) || std::fabs(value.get<double>()) > 1000)
                    return fail(".volume", "expected decibels, got " + Describe(value));
                group.volume = value.get<float>();
            } else {
                return fail("", "unknown field \"" + key + "\" of a mixer group");
            }
        }
        groups.push_back(std::move(group));
    }
    std::string message;
    if (!AudioMixer::CheckGroups(groups, nullptr, &message)) return error.Fail(std::move(message));
    out.groups = std::move(groups);
    return true;
}

}  // namespace engine
