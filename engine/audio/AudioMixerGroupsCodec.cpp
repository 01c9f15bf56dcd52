/*
 * Converts a mixer's group list to and from JSON. Write leaves out an empty parent or parameter,
 * and Read gives an absent field its AudioMixerGroup default, so what was left out comes back the
 * same. Read checks each entry's fields first and the tree as a whole afterwards, and touches its
 * output only once both have passed.
 */
#include "engine/audio/AudioMixerGroupsCodec.h"

#include "engine/json/JsonFields.h"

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

namespace {

// A mixer's volumes are decibels; far past these a value is a typo, not a level.
constexpr JsonField kGroupFields[] = {
    {.name = "name", .type = JsonType::String, .required = true},
    {.name = "parent", .type = JsonType::String},
    {.name = "parameter", .type = JsonType::String},
    {.name = "volume", .type = JsonType::Number, .min = -1000, .max = 1000, .expected = "decibels from -1000 to 1000"},
};

}  // namespace

bool CustomCodec<AudioMixerGroupList>::Read(const nlohmann::json& in, AudioMixerGroupList& out, const ConvertContext&,
                                            ConvertError& error) const {
    if (!in.is_array()) return error.Fail("expected array of groups, got " + Describe(in));
    std::vector<AudioMixerGroup> groups;
    for (size_t i = 0; i < in.size(); ++i) {
        const nlohmann::json& g = in[i];
        // Must come before the value() calls below, which throw on a non-object or on a field of
        // the wrong type. A bad third entry sets the location to "[2]".
        if (std::string problem = CheckJsonFields(g, kGroupFields); !problem.empty()) {
            error.where = "[" + std::to_string(i) + "]";
            return error.Fail(std::move(problem));
        }
        AudioMixerGroup group;
        group.name = g.value("name", group.name);
        group.parent = g.value("parent", group.parent);
        group.parameter = g.value("parameter", group.parameter);
        group.volume = g.value("volume", group.volume);
        groups.push_back(std::move(group));
    }
    std::string message;
    // The parent indices are not wanted here; SetGroups works out its own when it is given the
    // list.
    if (!AudioMixer::CheckGroups(groups, nullptr, &message)) return error.Fail(std::move(message));
    out.groups = std::move(groups);
    return true;
}

}  // namespace engine
