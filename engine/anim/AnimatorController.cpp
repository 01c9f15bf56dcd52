#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <sstream>
#include <system_error>

#include "engine/json/ParseJson.h"

namespace engine {

using nlohmann::json;

namespace {

constexpr std::string_view kAnyState = "any";
constexpr double kMaxDuration = 3600;  // an hour: anything longer is a typo, not an animation

struct PropertyName {
    std::string_view name;
    AnimatedProperty property;
};
constexpr std::array<PropertyName, 5> kProperties{{
    {"position", AnimatedProperty::Position},
    {"scale", AnimatedProperty::Scale},
    {"rotation", AnimatedProperty::Rotation},
    {"opacity", AnimatedProperty::Opacity},
    {"active", AnimatedProperty::Active},
}};

std::string Index(std::string_view where, std::string_view list, size_t i) {
    std::string out(where);
    if (!out.empty()) out += '.';
    out += list;
    out += '[';
    out += std::to_string(i);
    out += ']';
    return out;
}

std::string Member(std::string_view where, std::string_view key) {
    std::string out(where);
    if (!out.empty()) out += '.';
    out += key;
    return out;
}

bool IsFiniteNumber(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

bool IsFloat(const json& v) {
    return IsFiniteNumber(v) && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}

// A path of child names below the animator's object: "Hand" or "Panel/Hand"; "" for the object itself.
bool ValidChildPath(std::string_view path) {
    if (path.empty()) return true;
    size_t start = 0;
    while (start <= path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

}  // namespace

// Reads one controller document into an AnimatorController, stopping at the first mistake.
class ControllerReader {
public:
    ControllerReader(AnimatorController& out, std::string* error) : out_(out), error_(error) {}

    bool Read(const json& doc) {
        if (!doc.is_object()) return Fail("", "expected a JSON object, got " + Kind(doc));
        if (!Keys(doc, "", {"description", "parameters", "defaultState", "states", "transitions"})) return false;
        if (doc.contains("description") && !doc["description"].is_string())
            return Fail("description", "expected string, got " + Kind(doc["description"]));
        if (!ReadParameters(doc)) return false;
        if (!ReadStates(doc)) return false;
        if (!ReadDefaultState(doc)) return false;
        if (!ReadTransitions(doc)) return false;
        IndexTransitions();
        return true;
    }

private:
    bool Fail(std::string_view where, std::string message) {
        if (error_) {
            *error_ = out_.label_;
            *error_ += ": ";
            if (!where.empty()) {
                *error_ += where;
                *error_ += ": ";
            }
            *error_ += message;
        }
        return false;
    }

    static std::string Kind(const json& v) {
        switch (v.type()) {
            case json::value_t::null: return "null";
            case json::value_t::boolean: return "boolean";
            case json::value_t::string: return "string";
            case json::value_t::array: return "array";
            case json::value_t::object: return "object";
            default: return "number";
        }
    }

    bool Keys(const json& object, std::string_view where, std::initializer_list<std::string_view> allowed) {
        for (const auto& [key, value] : object.items()) {
            if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
                return Fail(where, "unknown key \"" + key + "\"");
        }
        return true;
    }

    bool Object(const json& v, std::string_view where) {
        return v.is_object() || Fail(where, "expected object, got " + Kind(v));
    }

    // An optional array member; absent reads as empty.
    bool OptionalArray(const json& object, std::string_view key, std::string_view where, const json** out) {
        static const json kEmpty = json::array();
        *out = &kEmpty;
        if (!object.contains(key)) return true;
        const json& v = object[std::string(key)];
        if (!v.is_array()) return Fail(Member(where, key), "expected array, got " + Kind(v));
        *out = &v;
        return true;
    }

    bool Name(const json& object, std::string_view where, std::string* out) {
        if (!object.contains("name")) return Fail(where, "missing \"name\"");
        const json& v = object["name"];
        if (!v.is_string()) return Fail(Member(where, "name"), "expected string, got " + Kind(v));
        *out = v.get<std::string>();
        if (out->empty()) return Fail(Member(where, "name"), "is empty");
        return true;
    }

    bool Bool(const json& object, std::string_view key, std::string_view where, bool* out) {
        if (!object.contains(key)) return true;
        const json& v = object[std::string(key)];
        if (!v.is_boolean()) return Fail(Member(where, key), "expected boolean, got " + Kind(v));
        *out = v.get<bool>();
        return true;
    }

    bool ReadParameters(const json& doc) {
        const json* list = nullptr;
        if (!OptionalArray(doc, "parameters", "", &list)) return false;
        if (list->size() > std::numeric_limits<uint16_t>::max()) return Fail("parameters", "too many parameters");
        for (size_t i = 0; i < list->size(); ++i) {
            const json& p = (*list)[i];
            const std::string where = Index("", "parameters", i);
            if (!Object(p, where) || !Keys(p, where, {"name", "type", "default"})) return false;
            AnimatorParameter parameter;
            if (!Name(p, where, &parameter.name)) return false;
            if (out_.FindParameter(parameter.name) >= 0)
                return Fail(where, "parameter \"" + parameter.name + "\" is declared twice");
            if (!p.contains("type") || !p["type"].is_string())
                return Fail(Member(where, "type"), "expected \"trigger\" or \"bool\"");
            const std::string type = p["type"].get<std::string>();
            if (type == "trigger") {
                parameter.kind = ParameterKind::Trigger;
                if (p.contains("default")) return Fail(Member(where, "default"), "a trigger has no default");
            } else if (type == "bool") {
                parameter.kind = ParameterKind::Bool;
                if (!Bool(p, "default", where, &parameter.defaultValue)) return false;
            } else {
                return Fail(Member(where, "type"), "expected \"trigger\" or \"bool\", got \"" + type + "\"");
            }
            out_.parameters_.push_back(std::move(parameter));
        }
        return true;
    }

    bool ReadStates(const json& doc) {
        if (!doc.contains("states")) return Fail("", "missing \"states\"");
        const json& list = doc["states"];
        if (!list.is_array() || list.empty()) return Fail("states", "expected a non-empty array of states");
        if (list.size() > std::numeric_limits<uint16_t>::max()) return Fail("states", "too many states");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& s = list[i];
            const std::string where = Index("", "states", i);
            if (!Object(s, where) || !Keys(s, where, {"name", "duration", "loop", "tracks", "events"})) return false;
            AnimatorState state;
            if (!Name(s, where, &state.name)) return false;
            if (state.name == kAnyState)
                return Fail(Member(where, "name"), "\"any\" is reserved for transitions from any state");
            if (out_.FindState(state.name) >= 0) return Fail(where, "state \"" + state.name + "\" is declared twice");
            AnimationClip& clip = state.clip;
            if (s.contains("duration")) {
                const json& d = s["duration"];
                if (!IsFiniteNumber(d) || d.get<double>() < 0 || d.get<double>() > kMaxDuration)
                    return Fail(Member(where, "duration"), "expected seconds from 0 to 3600");
                clip.duration = d.get<double>();
            }
            if (!Bool(s, "loop", where, &clip.loop)) return false;
            if (clip.loop && clip.duration <= 0)
                return Fail(Member(where, "loop"), "a looping state needs a duration above 0");
            if (!ReadTracks(s, where, clip) || !ReadEvents(s, where, clip)) return false;
            out_.states_.push_back(std::move(state));
        }
        return true;
    }

    bool ReadTracks(const json& s, const std::string& stateWhere, AnimationClip& clip) {
        const json* list = nullptr;
        if (!OptionalArray(s, "tracks", stateWhere, &list)) return false;
        for (size_t i = 0; i < list->size(); ++i) {
            const json& t = (*list)[i];
            const std::string where = Index(stateWhere, "tracks", i);
            if (!Object(t, where) || !Keys(t, where, {"property", "path", "keys"})) return false;
            AnimationTrack track;
            if (!t.contains("property") || !t["property"].is_string())
                return Fail(Member(where, "property"), "expected one of position, scale, rotation, opacity, active");
            const std::string property = t["property"].get<std::string>();
            auto known = std::find_if(kProperties.begin(), kProperties.end(),
                                      [&](const PropertyName& p) { return p.name == property; });
            if (known == kProperties.end())
                return Fail(Member(where, "property"),
                            "unknown property \"" + property + "\" (expected position, scale, rotation, opacity or active)");
            track.property = known->property;
            if (t.contains("path")) {
                if (!t["path"].is_string()) return Fail(Member(where, "path"), "expected string, got " + Kind(t["path"]));
                track.path = t["path"].get<std::string>();
                if (!ValidChildPath(track.path))
                    return Fail(Member(where, "path"), "\"" + track.path + "\" is not a path of child names");
            }
            if (track.property == AnimatedProperty::Active && track.path.empty())
                return Fail(Member(where, "path"),
                            "an active track needs a child path: an animator cannot switch its own object back on");
            for (const AnimationTrack& other : clip.tracks)
                if (other.property == track.property && other.path == track.path)
                    return Fail(where, "a second " + property + " track for the same path");
            if (!ReadKeys(t, where, clip.duration, track)) return false;
            clip.tracks.push_back(std::move(track));
        }
        return true;
    }

    bool ReadKeys(const json& t, const std::string& trackWhere, double duration, AnimationTrack& track) {
        if (!t.contains("keys") || !t["keys"].is_array() || t["keys"].empty())
            return Fail(Member(trackWhere, "keys"), "expected a non-empty array of keys");
        const json& list = t["keys"];
        for (size_t i = 0; i < list.size(); ++i) {
            const json& k = list[i];
            const std::string where = Index(trackWhere, "keys", i);
            if (!Object(k, where) || !Keys(k, where, {"time", "value"})) return false;
            if (!k.contains("time") || !IsFiniteNumber(k["time"])) return Fail(Member(where, "time"), "expected seconds");
            const double time = k["time"].get<double>();
            if (time < 0 || time > duration)
                return Fail(Member(where, "time"), "outside the state's duration (0 to " + Number(duration) + ")");
            Keyframe key;
            key.time = static_cast<float>(time);
            if (!track.keys.empty() && key.time <= track.keys.back().time)
                return Fail(Member(where, "time"), "key times must increase");
            if (!k.contains("value")) return Fail(where, "missing \"value\"");
            uint8_t axes = 0;
            if (!ReadValue(k["value"], Member(where, "value"), track.property, &key.value, &axes)) return false;
            if (i == 0) {
                track.axes = axes;
            } else if (axes != track.axes) {
                return Fail(Member(where, "value"), "every key of a track must give the same components");
            }
            track.keys.push_back(key);
        }
        return true;
    }

    static std::string Number(double value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    bool ReadValue(const json& v, const std::string& where, AnimatedProperty property, Vec3* out, uint8_t* axes) {
        auto vector = [&](bool allowTwo) {
            const bool shaped = v.is_array() && (v.size() == 3 || (allowTwo && v.size() == 2)) &&
                                std::all_of(v.begin(), v.end(), IsFloat);
            if (!shaped) return false;
            *out = Vec3{v[0].get<float>(), v[1].get<float>(), v.size() == 3 ? v[2].get<float>() : 0.0f};
            *axes = v.size() == 3 ? AnimationTrack::kAll : AnimationTrack::kX | AnimationTrack::kY;
            return true;
        };
        switch (property) {
            case AnimatedProperty::Position:
                if (vector(true)) return true;
                return Fail(where, "expected [x, y] or [x, y, z], got " + Kind(v));
            case AnimatedProperty::Scale:
                if (IsFloat(v)) {
                    const float s = v.get<float>();
                    *out = Vec3{s, s, s};
                    *axes = AnimationTrack::kAll;
                    return true;
                }
                if (vector(true)) return true;
                return Fail(where, "expected a number or [x, y] or [x, y, z], got " + Kind(v));
            case AnimatedProperty::Rotation:
                if (IsFloat(v)) {
                    *out = Vec3{0, 0, v.get<float>()};
                    *axes = AnimationTrack::kZ;
                    return true;
                }
                if (vector(false)) return true;
                return Fail(where, "expected degrees about z or [x, y, z], got " + Kind(v));
            case AnimatedProperty::Opacity:
                if (!IsFiniteNumber(v) || v.get<double>() < 0 || v.get<double>() > 1)
                    return Fail(where, "expected an opacity from 0 to 1");
                *out = Vec3{v.get<float>(), 0, 0};
                *axes = AnimationTrack::kX;
                return true;
            case AnimatedProperty::Active:
                if (!v.is_boolean()) return Fail(where, "expected true or false, got " + Kind(v));
                *out = Vec3{v.get<bool>() ? 1.0f : 0.0f, 0, 0};
                *axes = AnimationTrack::kX;
                return true;
        }
        return Fail(where, "unknown property");
    }

    bool ReadEvents(const json& s, const std::string& stateWhere, AnimationClip& clip) {
        const json* list = nullptr;
        if (!OptionalArray(s, "events", stateWhere, &list)) return false;
        for (size_t i = 0; i < list->size(); ++i) {
            const json& e = (*list)[i];
            const std::string where = Index(stateWhere, "events", i);
            if (!Object(e, where) || !Keys(e, where, {"time", "event", "component", "method", "args"})) return false;
            AnimationEvent event;
            if (!e.contains("time") || !IsFiniteNumber(e["time"])) return Fail(Member(where, "time"), "expected seconds");
            const double time = e["time"].get<double>();
            if (time < 0 || time > clip.duration)
                return Fail(Member(where, "time"), "outside the state's duration (0 to " + Number(clip.duration) + ")");
            event.time = time;
            if (!clip.events.empty() && event.time < clip.events.back().time)
                return Fail(Member(where, "time"), "event times must not decrease");
            for (const char* key : {"event", "component", "method"}) {
                if (e.contains(key) && (!e[key].is_string() || e[key].get_ref<const std::string&>().empty()))
                    return Fail(Member(where, key), "expected a non-empty string");
            }
            if (e.contains("event")) event.name = e["event"].get<std::string>();
            if (e.contains("component") != e.contains("method"))
                return Fail(where, "a direct call needs both \"component\" and \"method\"");
            if (e.contains("args") && !e.contains("method")) return Fail(Member(where, "args"), "arguments without a method");
            if (!e.contains("event") && !e.contains("method"))
                return Fail(where, "an event needs an \"event\" name or a direct call (\"component\" and \"method\")");
            if (e.contains("method")) {
                event.component = e["component"].get<std::string>();
                event.method = e["method"].get<std::string>();
                if (e.contains("args")) {
                    if (!e["args"].is_array()) return Fail(Member(where, "args"), "expected array, got " + Kind(e["args"]));
                    event.args = e["args"];
                }
                if (!out_.calls_) return Fail(where, "direct calls need the component registry, and none was given");
                std::string message;
                if (!out_.calls_->Check(event.component, event.method, event.args, &message))
                    return Fail(where, std::move(message));
            }
            clip.events.push_back(std::move(event));
        }
        return true;
    }

    bool ReadDefaultState(const json& doc) {
        if (!doc.contains("defaultState")) {
            out_.defaultState_ = 0;
            return true;
        }
        const json& v = doc["defaultState"];
        if (!v.is_string()) return Fail("defaultState", "expected a state name, got " + Kind(v));
        out_.defaultState_ = out_.FindState(v.get_ref<const std::string&>());
        if (out_.defaultState_ < 0) return Fail("defaultState", "no state \"" + v.get<std::string>() + "\"");
        return true;
    }

    bool ReadTransitions(const json& doc) {
        const json* list = nullptr;
        if (!OptionalArray(doc, "transitions", "", &list)) return false;
        if (list->size() > std::numeric_limits<uint16_t>::max()) return Fail("transitions", "too many transitions");
        for (size_t i = 0; i < list->size(); ++i) {
            const json& t = (*list)[i];
            const std::string where = Index("", "transitions", i);
            if (!Object(t, where) ||
                !Keys(t, where, {"from", "to", "conditions", "exitTime", "duration", "canTransitionToSelf"}))
                return false;
            AnimatorTransition transition;
            if (!t.contains("from") || !t["from"].is_string())
                return Fail(Member(where, "from"), "expected a state name or \"any\"");
            const std::string& from = t["from"].get_ref<const std::string&>();
            if (from != kAnyState) {
                transition.from = out_.FindState(from);
                if (transition.from < 0) return Fail(Member(where, "from"), "no state \"" + from + "\"");
            }
            if (!t.contains("to") || !t["to"].is_string()) return Fail(Member(where, "to"), "expected a state name");
            const std::string& to = t["to"].get_ref<const std::string&>();
            transition.to = out_.FindState(to);
            if (transition.to < 0) return Fail(Member(where, "to"), "no state \"" + to + "\"");
            if (t.contains("exitTime")) {
                const json& e = t["exitTime"];
                if (!IsFiniteNumber(e) || e.get<double>() < 0 || e.get<double>() > 1e6)
                    return Fail(Member(where, "exitTime"), "expected a normalized time of 0 or more");
                transition.exitTime = e.get<double>();
            }
            if (t.contains("duration") && !(t["duration"].is_number() && t["duration"].get<double>() == 0))
                return Fail(Member(where, "duration"), "crossfades are not supported: transitions are instant (duration 0)");
            if (!Bool(t, "canTransitionToSelf", where, &transition.canTransitionToSelf)) return false;
            if (t.contains("canTransitionToSelf") && transition.from != AnimatorTransition::kAnyState)
                return Fail(Member(where, "canTransitionToSelf"), "applies to transitions from \"any\" state only");
            const json* conditions = nullptr;
            if (!OptionalArray(t, "conditions", where, &conditions)) return false;
            for (size_t c = 0; c < conditions->size(); ++c) {
                TransitionCondition condition;
                if (!ReadCondition((*conditions)[c], Index(where, "conditions", c), &condition)) return false;
                transition.conditions.push_back(condition);
            }
            if (transition.conditions.empty() && !transition.exitTime)
                return Fail(where, "needs conditions or an exit time, or it would fire every frame");
            out_.transitions_.push_back(std::move(transition));
        }
        return true;
    }

    bool ReadCondition(const json& c, const std::string& where, TransitionCondition* out) {
        if (!Object(c, where) || !Keys(c, where, {"parameter", "equals"})) return false;
        if (!c.contains("parameter") || !c["parameter"].is_string())
            return Fail(Member(where, "parameter"), "expected a parameter name");
        const std::string& name = c["parameter"].get_ref<const std::string&>();
        const int index = out_.FindParameter(name);
        if (index < 0) return Fail(Member(where, "parameter"), "no parameter \"" + name + "\"");
        out->parameter = static_cast<uint16_t>(index);
        const AnimatorParameter& parameter = out_.parameters_[static_cast<size_t>(index)];
        if (parameter.kind == ParameterKind::Trigger) {
            if (c.contains("equals")) return Fail(Member(where, "equals"), "\"" + name + "\" is a trigger: it holds when set");
            out->equals = true;
            return true;
        }
        if (!c.contains("equals") || !c["equals"].is_boolean())
            return Fail(Member(where, "equals"), "\"" + name + "\" is a boolean: expected \"equals\": true or false");
        out->equals = c["equals"].get<bool>();
        return true;
    }

    void IndexTransitions() {
        out_.transitionsFrom_.assign(out_.states_.size(), {});
        for (size_t s = 0; s < out_.states_.size(); ++s) {
            auto& list = out_.transitionsFrom_[s];
            for (size_t t = 0; t < out_.transitions_.size(); ++t)
                if (out_.transitions_[t].from == AnimatorTransition::kAnyState) list.push_back(static_cast<uint16_t>(t));
            for (size_t t = 0; t < out_.transitions_.size(); ++t)
                if (out_.transitions_[t].from == static_cast<int>(s)) list.push_back(static_cast<uint16_t>(t));
        }
    }

    AnimatorController& out_;
    std::string* error_;
};

std::shared_ptr<const AnimatorController> AnimatorController::FromJson(const json& document, std::string name,
                                                                       std::string label,
                                                                       std::shared_ptr<const EventCallResolver> calls,
                                                                       std::string* error) {
    std::shared_ptr<AnimatorController> controller(new AnimatorController());
    controller->name_ = std::move(name);
    controller->label_ = std::move(label);
    controller->calls_ = std::move(calls);
    ControllerReader reader(*controller, error);
    if (!reader.Read(document)) return nullptr;
    return controller;
}

std::shared_ptr<const AnimatorController> AnimatorController::FromFile(const std::filesystem::path& file,
                                                                       std::string name, std::string label,
                                                                       std::shared_ptr<const EventCallResolver> calls,
                                                                       std::string* error) {
    auto fail = [&](std::string_view message) -> std::shared_ptr<const AnimatorController> {
        if (error) *error = label + ": " + std::string(message);
        return nullptr;
    };
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(file, ec);
    if (ec) return fail("cannot read the file (" + ec.message() + ")");
    if (size > kMaxFileBytes) return fail("larger than 1 MiB");
    std::ifstream in(file, std::ios::binary);
    if (!in) return fail("cannot open the file");
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return fail("cannot read the file");
    std::string message;
    std::optional<json> document = ParseJson(text, kDefaultJsonDepth, &message);
    if (!document) return fail(message);
    return FromJson(*document, std::move(name), std::move(label), std::move(calls), error);
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == stateName) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

bool AnimatorController::HasEvent(std::string_view eventName) const {
    for (const AnimatorState& state : states_)
        for (const AnimationEvent& event : state.clip.events)
            if (event.name == eventName) return true;
    return false;
}

}  // namespace engine
