/*
 * Turns a controller document into a read-only AnimatorController, or into nullptr and one message
 * that names the place of the first mistake. A file goes through a size limit and a depth limit,
 * then into the same reader as a document already in memory. The reader checks an entry's shape
 * against a field table before touching its members, and builds parameters, states, default state
 * and transitions in that order, since the later parts refer to the earlier ones by index. It
 * writes straight into the half-built controller, which is dropped on failure, so a caller gets a
 * complete controller or none.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <span>
#include <sstream>

#include "engine/json/BoundedFile.h"
#include "engine/json/JsonDescribe.h"
#include "engine/json/JsonFields.h"
#include "engine/json/ParseJson.h"

namespace engine {

using nlohmann::json;

namespace {

// Stands for every state in a transition's "from". ReadStates refuses a state of this name, so
// "from" can be read without ambiguity.
constexpr std::string_view kAnyState = "any";
constexpr double kMaxDuration = 3600;  // an hour: anything longer is a typo, not an animation

struct PropertyName {
    std::string_view name;
    AnimatedProperty property;
};
// A new property needs more than a row here: ReadValue's switch, the expected text in kTrackFields
// and the message in ReadTracks list the same five.
constexpr std::array<PropertyName, 5> kProperties{{
    {"position", AnimatedProperty::Position},
    {"scale", AnimatedProperty::Scale},
    {"rotation", AnimatedProperty::Rotation},
    {"opacity", AnimatedProperty::Opacity},
    {"active", AnimatedProperty::Active},
}};

// Builds the path shown in error messages: Index("states[2]", "tracks", 0) gives
// "states[2].tracks[0]", and an empty `where` gives "tracks[0]" with no leading dot.
std::string Index(std::string_view where, std::string_view list, size_t i) {
    std::string out(where);
    if (!out.empty()) out += '.';
    out += list;
    out += '[';
    out += std::to_string(i);
    out += ']';
    return out;
}

// The same path style for a named member: "states[2]" and "name" give "states[2].name".
std::string Member(std::string_view where, std::string_view key) {
    std::string out(where);
    if (!out.empty()) out += '.';
    out += key;
    return out;
}

// The type test must come first, because get<double>() throws on a value that is not a number or
// boolean.
bool IsFiniteNumber(const json& v) { return v.is_number() && std::isfinite(v.get<double>()); }

// The range is tested as a double, before any narrowing: 1e39 is a finite double but lies beyond
// the largest float (about 3.4e38), so it is refused here.
bool IsFloat(const json& v) {
    return IsFiniteNumber(v) && std::fabs(v.get<double>()) <= std::numeric_limits<float>::max();
}

// A path of child names below the animator's object: "Hand" or "Panel/Hand"; "" for the object itself.
bool ValidChildPath(std::string_view path) {
    if (path.empty()) return true;
    size_t start = 0;
    // With <=, a trailing slash gets one more turn: for "Panel/" the first part is "Panel" and
    // start becomes 6, the path's length, so the next part is empty and the path is refused. For
    // "Hand" start becomes 5, past the length of 4, and the loop ends.
    while (start <= path.size()) {
        // find gives npos when no slash is left; min turns that into the end of the path, so the
        // last part is cut like the others.
        const size_t slash = std::min(path.find('/', start), path.size());
        const std::string_view part = path.substr(start, slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = slash + 1;
    }
    return true;
}

// --- the shape of each entry ---------------------------------------------------------------------------------------

using Type = JsonType;

// A field rule returns an empty string for a good value and otherwise the text of what was
// expected. This one needs a string value, since get_ref throws on another type.
std::string ParameterType(const json& v) {
    const std::string& type = v.get_ref<const std::string&>();
    return type == "trigger" || type == "bool" ? std::string() : "\"trigger\" or \"bool\"";
}

// Lets a document write "duration": 0 but nothing else. The value is only checked; ReadTransitions
// does not store it.
std::string NoCrossfade(const json& v) {
    return v.get<double>() == 0 ? std::string() : "0 (transitions are instant; crossfades are not supported)";
}

constexpr JsonField kDocumentFields[] = {
    {.name = "description", .type = Type::String},
    {.name = "parameters", .type = Type::Array},
    {.name = "defaultState", .type = Type::String, .expected = "a state name"},
    {.name = "states", .type = Type::Array, .required = true, .nonEmpty = true, .expected = "a non-empty array of states"},
    {.name = "transitions", .type = Type::Array},
};
constexpr JsonField kParameterFields[] = {
    {.name = "name", .type = Type::String, .required = true, .nonEmpty = true},
    {.name = "type", .type = Type::String, .required = true, .expected = "\"trigger\" or \"bool\"", .rule = ParameterType},
    {.name = "default", .type = Type::Boolean},
};
// Only the name is required. A state without "duration" reads as 0 seconds, which leaves time 0 as
// the only place for its keys and events.
constexpr JsonField kStateFields[] = {
    {.name = "name", .type = Type::String, .required = true, .nonEmpty = true},
    {.name = "duration", .type = Type::Number, .min = 0, .max = kMaxDuration, .expected = "seconds from 0 to 3600"},
    {.name = "loop", .type = Type::Boolean},
    {.name = "tracks", .type = Type::Array},
    {.name = "events", .type = Type::Array},
};
constexpr JsonField kTrackFields[] = {
    {.name = "property", .type = Type::String, .required = true,
     .expected = "one of position, scale, rotation, opacity, active"},
    {.name = "path", .type = Type::String},
    {.name = "keys", .type = Type::Array, .required = true, .nonEmpty = true, .expected = "a non-empty array of keys"},
};
// "value" has no type here because its form depends on the track's property; ReadValue checks it.
constexpr JsonField kKeyFields[] = {
    {.name = "time", .type = Type::Number, .required = true, .expected = "seconds"},
    {.name = "value", .required = true},
};
// The table can't express which of these go together, so ReadEvents checks the combinations
// itself.
constexpr JsonField kEventFields[] = {
    {.name = "time", .type = Type::Number, .required = true, .expected = "seconds"},
    {.name = "event", .type = Type::String, .nonEmpty = true},
    {.name = "component", .type = Type::String, .nonEmpty = true},
    {.name = "method", .type = Type::String, .nonEmpty = true},
    {.name = "args", .type = Type::Array},
};
constexpr JsonField kTransitionFields[] = {
    {.name = "from", .type = Type::String, .required = true, .expected = "a state name or \"any\""},
    {.name = "to", .type = Type::String, .required = true, .expected = "a state name"},
    {.name = "conditions", .type = Type::Array},
    {.name = "exitTime", .type = Type::Number, .min = 0, .max = 1e6, .expected = "a normalized time of 0 or more"},
    {.name = "duration", .type = Type::Number, .rule = NoCrossfade},
    {.name = "canTransitionToSelf", .type = Type::Boolean},
};
constexpr JsonField kConditionFields[] = {
    {.name = "parameter", .type = Type::String, .required = true, .expected = "a parameter name"},
    {.name = "equals", .type = Type::Boolean},
};

}  // namespace

// Reads one controller document into an AnimatorController, stopping at the first mistake.
class ControllerReader {
public:
    // Keeps a reference to the controller, which must outlive the reader. `error` may be null when
    // the caller wants no message.
    ControllerReader(AnimatorController& out, std::string* error) : out_(out), error_(error) {}

    bool Read(const json& doc) {
        if (!doc.is_object()) return Fail("", "expected a JSON object, got " + std::string(JsonKind(doc)));
        if (!Shape(doc, kDocumentFields, "")) return false;
        if (!ReadParameters(doc)) return false;
        if (!ReadStates(doc)) return false;
        if (!ReadDefaultState(doc)) return false;
        if (!ReadTransitions(doc)) return false;
        IndexTransitions();
        return true;
    }

private:
    // Returns false in every case, so a check can report and leave in one statement. With the
    // label "door" the text reads "door: states[2].name: ..."; an empty `where` drops the middle
    // part.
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

    // True when the entry fits its table. The readers call this before using [] on required
    // members, and must: on a const json value, [] with a missing key is undefined behaviour
    // rather than an error.
    bool Shape(const json& object, std::span<const JsonField> fields, std::string_view where) {
        std::string problem = CheckJsonFields(object, fields);
        return problem.empty() || Fail(where, std::move(problem));
    }

    // A checked entry's array member; absent reads as empty.
    static const json& List(const json& object, const char* key) {
        // Static, because the function returns a reference and an empty array local to the call
        // would be gone by then.
        static const json kEmpty = json::array();
        const auto it = object.find(key);
        return it == object.end() ? kEmpty : *it;
    }

    bool ReadParameters(const json& doc) {
        const json& list = List(doc, "parameters");
        // A condition stores its parameter's index as uint16_t, so this limit is what makes the
        // cast in ReadCondition lossless.
        if (list.size() > std::numeric_limits<uint16_t>::max()) return Fail("parameters", "too many parameters");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& p = list[i];
            const std::string where = Index("", "parameters", i);
            if (!Shape(p, kParameterFields, where)) return false;
            AnimatorParameter parameter;
            parameter.name = p["name"].get<std::string>();
            // Looks only at the parameters added so far, so the message points at the second
            // declaration. FindParameter returns the first match, which would leave a later
            // duplicate out of reach by name.
            if (out_.FindParameter(parameter.name) >= 0)
                return Fail(where, "parameter " + QuoteText(parameter.name) + " is declared twice");
            if (p["type"] == "trigger") {
                parameter.kind = ParameterKind::Trigger;
                // Even "default": false is refused on a trigger: the test is for the member, not
                // its value.
                if (p.contains("default")) return Fail(Member(where, "default"), "a trigger has no default");
            } else {
                parameter.kind = ParameterKind::Bool;
                parameter.defaultValue = p.value("default", false);
            }
            out_.parameters_.push_back(std::move(parameter));
        }
        return true;
    }

    bool ReadStates(const json& doc) {
        const json& list = doc["states"];
        if (list.size() > std::numeric_limits<uint16_t>::max()) return Fail("states", "too many states");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& s = list[i];
            const std::string where = Index("", "states", i);
            if (!Shape(s, kStateFields, where)) return false;
            AnimatorState state;
            state.name = s["name"].get<std::string>();
            if (state.name == kAnyState)
                return Fail(Member(where, "name"), "\"any\" is reserved for transitions from any state");
            if (out_.FindState(state.name) >= 0) return Fail(where, "state " + QuoteText(state.name) + " is declared twice");
            AnimationClip& clip = state.clip;
            // Set before the tracks and events are read, because both check their times against
            // the clip's duration.
            clip.duration = s.value("duration", 0.0);
            clip.loop = s.value("loop", false);
            // Since an omitted duration reads as 0, "loop": true on its own is refused too: a
            // state without length has no pass to repeat.
            if (clip.loop && clip.duration <= 0)
                return Fail(Member(where, "loop"), "a looping state needs a duration above 0");
            if (!ReadTracks(s, where, clip) || !ReadEvents(s, where, clip)) return false;
            out_.states_.push_back(std::move(state));
        }
        return true;
    }

    bool ReadTracks(const json& s, const std::string& stateWhere, AnimationClip& clip) {
        const json& list = List(s, "tracks");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& t = list[i];
            const std::string where = Index(stateWhere, "tracks", i);
            if (!Shape(t, kTrackFields, where)) return false;
            AnimationTrack track;
            const std::string property = t["property"].get<std::string>();
            auto known = std::find_if(kProperties.begin(), kProperties.end(),
                                      [&](const PropertyName& p) { return p.name == property; });
            if (known == kProperties.end())
                return Fail(Member(where, "property"),
                            "unknown property " + QuoteText(property) + " (expected position, scale, rotation, opacity or active)");
            track.property = known->property;
            if (t.contains("path")) {
                track.path = t["path"].get<std::string>();
                if (!ValidChildPath(track.path))
                    return Fail(Member(where, "path"), QuoteText(track.path) + " is not a path of child names");
            }
            // Switching its own object off would freeze the animator, so a later key that switches
            // it on would not be reached.
            if (track.property == AnimatedProperty::Active && track.path.empty())
                return Fail(Member(where, "path"),
                            "an active track needs a child path: an animator cannot switch its own object back on");
            // Two tracks of one property on one path would compete for the same value. Different
            // properties may share a path: position and scale of "Hand" can both have a track.
            for (const AnimationTrack& other : clip.tracks)
                if (other.property == track.property && other.path == track.path)
                    return Fail(where, "a second " + property + " track for the same path");
            if (!ReadKeys(t, where, clip.duration, track)) return false;
            clip.tracks.push_back(std::move(track));
        }
        return true;
    }

    bool ReadKeys(const json& t, const std::string& trackWhere, double duration, AnimationTrack& track) {
        const json& list = t["keys"];
        for (size_t i = 0; i < list.size(); ++i) {
            const json& k = list[i];
            const std::string where = Index(trackWhere, "keys", i);
            if (!Shape(k, kKeyFields, where)) return false;
            const double time = k["time"].get<double>();
            // Both ends are allowed, so a key may sit exactly at the end of the clip. With a
            // duration of 0 and strictly rising times, a track can hold just one key.
            if (time < 0 || time > duration)
                return Fail(Member(where, "time"), "outside the state's duration (0 to " + Number(duration) + ")");
            Keyframe key;
            key.time = static_cast<float>(time);
            // Compares the times after narrowing to float, so that stored neighbours really
            // differ. 0.1 and 0.1000000001 differ as doubles but become the same float, and the
            // second is refused.
            if (!track.keys.empty() && key.time <= track.keys.back().time)
                return Fail(Member(where, "time"), "key times must increase");
            uint8_t axes = 0;
            if (!ReadValue(k["value"], Member(where, "value"), track.property, &key.value, &axes)) return false;
            // The first key decides which components the track drives. A position track that
            // starts with [1, 2] drives x and y, so a later [1, 2, 3] is refused. Scale keys 2 and
            // [2, 2, 2] may be mixed, since both give all three; rotation keys 90 and [0, 0, 90]
            // may not, since the first gives z only.
            if (i == 0) {
                track.axes = axes;
            } else if (axes != track.axes) {
                return Fail(Member(where, "value"), "every key of a track must give the same components");
            }
            track.keys.push_back(key);
        }
        return true;
    }

    // A stream prints short numbers, "1.5" or "2", where std::to_string would give "1.500000" in
    // the message.
    static std::string Number(double value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }

    // Packs every kind of value into one Vec3 and reports in `axes` which components the key
    // really gave. Both outputs are written only on success.
    bool ReadValue(const json& v, const std::string& where, AnimatedProperty property, Vec3* out, uint8_t* axes) {
        // Reads an array of three numbers, or of two when allowed. With two, z is stored as 0 but
        // left out of `axes`, which keeps "z not given" apart from "z is 0". Each element passes
        // IsFloat before it is narrowed.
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
                return Fail(where, "expected [x, y] or [x, y, z], got " + std::string(JsonKind(v)));
            case AnimatedProperty::Scale:
                // A single number scales all axes alike: 2 becomes (2, 2, 2) and counts as giving
                // all three components.
                if (IsFloat(v)) {
                    const float s = v.get<float>();
                    *out = Vec3{s, s, s};
                    *axes = AnimationTrack::kAll;
                    return true;
                }
                if (vector(true)) return true;
                return Fail(where, "expected a number or [x, y] or [x, y, z], got " + std::string(JsonKind(v)));
            case AnimatedProperty::Rotation:
                // A single number turns about z alone: 90 becomes (0, 0, 90) with only z marked.
                // The array form below must have all three numbers.
                if (IsFloat(v)) {
                    *out = Vec3{0, 0, v.get<float>()};
                    *axes = AnimationTrack::kZ;
                    return true;
                }
                if (vector(false)) return true;
                return Fail(where, "expected degrees about z or [x, y, z], got " + std::string(JsonKind(v)));
            case AnimatedProperty::Opacity:
                // The order of the tests matters: the range is read only once the value is known
                // to be a finite number.
                if (!IsFiniteNumber(v) || v.get<double>() < 0 || v.get<double>() > 1)
                    return Fail(where, "expected an opacity from 0 to 1");
                *out = Vec3{v.get<float>(), 0, 0};
                *axes = AnimationTrack::kX;
                return true;
            case AnimatedProperty::Active:
                // Stored as 1 or 0 in x, so an active track uses the same key type as the others.
                if (!v.is_boolean()) return Fail(where, "expected true or false, got " + std::string(JsonKind(v)));
                *out = Vec3{v.get<bool>() ? 1.0f : 0.0f, 0, 0};
                *axes = AnimationTrack::kX;
                return true;
        }
        // Reached only if the property is none of the enumerators above; the switch has no default
        // branch, so the function needs a result here.
        return Fail(where, "unknown property");
    }

    bool ReadEvents(const json& s, const std::string& stateWhere, AnimationClip& clip) {
        const json& list = List(s, "events");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& e = list[i];
            const std::string where = Index(stateWhere, "events", i);
            if (!Shape(e, kEventFields, where)) return false;
            AnimationEvent event;
            const double time = e["time"].get<double>();
            if (time < 0 || time > clip.duration)
                return Fail(Member(where, "time"), "outside the state's duration (0 to " + Number(clip.duration) + ")");
            // Kept as a double, unlike a key's time, so the order test below works on the exact
            // value from the document.
            event.time = time;
            // Equal times are allowed here, unlike for keys: several events may share a moment,
            // and they keep the order of the document.
            if (!clip.events.empty() && event.time < clip.events.back().time)
                return Fail(Member(where, "time"), "event times must not decrease");
            if (e.contains("event")) event.name = e["event"].get<std::string>();
            // Comparing the two booleans catches exactly the case where one is present without the
            // other. After this, testing "method" alone is enough to know that a direct call is
            // given.
            if (e.contains("component") != e.contains("method"))
                return Fail(where, "a direct call needs both \"component\" and \"method\"");
            if (e.contains("args") && !e.contains("method")) return Fail(Member(where, "args"), "arguments without a method");
            // Three forms pass: a name alone, a direct call alone, or both in one event.
            if (!e.contains("event") && !e.contains("method"))
                return Fail(where, "an event needs an \"event\" name or a direct call (\"component\" and \"method\")");
            if (e.contains("method")) {
                event.component = e["component"].get<std::string>();
                event.method = e["method"].get<std::string>();
                if (e.contains("args")) event.args = e["args"];
                // A missing resolver is an error only when a direct call appears; controllers that
                // use named events alone load without one.
                if (!out_.calls_) return Fail(where, "direct calls need the component registry, and none was given");
                std::string message;
                // Checking the call while loading ties a wrong component, method or argument to
                // its place in the document, instead of leaving it until the event's time is
                // reached.
                if (!out_.calls_->Check(event.component, event.method, event.args, &message))
                    return Fail(where, std::move(message));
            }
            clip.events.push_back(std::move(event));
        }
        return true;
    }

    bool ReadDefaultState(const json& doc) {
        // Without a "defaultState" the first state is used. Index 0 exists because the document
        // table requires a non-empty list of states.
        if (!doc.contains("defaultState")) {
            out_.defaultState_ = 0;
            return true;
        }
        const json& v = doc["defaultState"];
        // A failed lookup leaves -1 in the controller, but FromJson then returns nullptr, so that
        // index is not handed out.
        out_.defaultState_ = out_.FindState(v.get_ref<const std::string&>());
        if (out_.defaultState_ < 0) return Fail("defaultState", "no state " + QuoteText(v.get<std::string>()));
        return true;
    }

    bool ReadTransitions(const json& doc) {
        const json& list = List(doc, "transitions");
        // transitionsFrom_ stores transition indices as uint16_t, so the count must stay within
        // that range.
        if (list.size() > std::numeric_limits<uint16_t>::max()) return Fail("transitions", "too many transitions");
        for (size_t i = 0; i < list.size(); ++i) {
            const json& t = list[i];
            const std::string where = Index("", "transitions", i);
            if (!Shape(t, kTransitionFields, where)) return false;
            AnimatorTransition transition;
            const std::string& from = t["from"].get_ref<const std::string&>();
            // Here kAnyState is the text "any"; AnimatorTransition::kAnyState is the index form.
            // For "any" the `from` member keeps its initial value, and the test below and
            // IndexTransitions rely on that being the index form.
            if (from != kAnyState) {
                transition.from = out_.FindState(from);
                if (transition.from < 0) return Fail(Member(where, "from"), "no state " + QuoteText(from));
            }
            const std::string& to = t["to"].get_ref<const std::string&>();
            transition.to = out_.FindState(to);
            if (transition.to < 0) return Fail(Member(where, "to"), "no state " + QuoteText(to));
            if (t.contains("exitTime")) transition.exitTime = t["exitTime"].get<double>();
            transition.canTransitionToSelf = t.value("canTransitionToSelf", false);
            // Only "any" covers the target state without naming it, so only there does the
            // question arise. A transition whose "from" and "to" name the same state is accepted
            // as written. The member is refused on a named state even when it is false.
            if (t.contains("canTransitionToSelf") && transition.from != AnimatorTransition::kAnyState)
                return Fail(Member(where, "canTransitionToSelf"), "applies to transitions from \"any\" state only");
            const json& conditions = List(t, "conditions");
            for (size_t c = 0; c < conditions.size(); ++c) {
                TransitionCondition condition;
                if (!ReadCondition(conditions[c], Index(where, "conditions", c), &condition)) return false;
                transition.conditions.push_back(condition);
            }
            if (transition.conditions.empty() && !transition.exitTime)
                return Fail(where, "needs conditions or an exit time, or it would fire every frame");
            out_.transitions_.push_back(std::move(transition));
        }
        return true;
    }

    // Resolves the parameter's name to its index, so that evaluating a condition needs no text
    // lookup. What "equals" may say depends on the parameter's kind.
    bool ReadCondition(const json& c, const std::string& where, TransitionCondition* out) {
        if (!Shape(c, kConditionFields, where)) return false;
        const std::string& name = c["parameter"].get_ref<const std::string&>();
        const int index = out_.FindParameter(name);
        if (index < 0) return Fail(Member(where, "parameter"), "no parameter " + QuoteText(name));
        out->parameter = static_cast<uint16_t>(index);
        const AnimatorParameter& parameter = out_.parameters_[static_cast<size_t>(index)];
        if (parameter.kind == ParameterKind::Trigger) {
            if (c.contains("equals")) return Fail(Member(where, "equals"), QuoteText(name) + " is a trigger: it holds when set");
            // A trigger's condition asks only whether it is pending, which is stored as a
            // comparison with true, in the same form as a boolean's.
            out->equals = true;
            return true;
        }
        // A boolean has no implied value: leaving out "equals" is an error rather than a silent
        // true.
        if (!c.contains("equals"))
            return Fail(Member(where, "equals"), QuoteText(name) + " is a boolean: expected \"equals\": true or false");
        out->equals = c["equals"].get<bool>();
        return true;
    }

    // Gives each state its candidate transitions: those from "any" first, then its own, each group
    // in document order. With 0: Idle to Open, 1: any to Closed, 2: Idle to Hover, the list for
    // Idle is 1, 0, 2. Transitions from "any" that lead to the state itself are listed too, so
    // canTransitionToSelf is left to whoever walks the list. It must run last, when states and
    // transitions are complete.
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
    // The label and the resolver must be in place before Read: Fail puts the label in front of its
    // messages, and ReadEvents checks direct calls through the resolver.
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
    // Captures `label` by reference, so it may only be called before the label is moved from in
    // the last statement.
    auto fail = [&](std::string_view message) -> std::shared_ptr<const AnimatorController> {
        if (error) *error = label + ": " + std::string(message);
        return nullptr;
    };
    std::string message;
    const std::optional<std::string> text = ReadBoundedFile(file, kMaxFileBytes, &message);
    if (!text) return fail(message);
    std::optional<json> document = ParseJson(*text, kDefaultJsonDepth, &message);
    if (!document) return fail(message);
    // From here on the reader writes `error` itself, label included, so its result is returned
    // without going through `fail`.
    return FromJson(*document, std::move(name), std::move(label), std::move(calls), error);
}

// Returns the index in document order, or -1. The scan compares names exactly and is also what the
// reader uses on a partly filled list to find duplicates.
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

// Looks through the events of every state, so it tells that some state can raise the name, not
// that the current one does.
bool AnimatorController::HasEvent(std::string_view eventName) const {
    for (const AnimatorState& state : states_)
        for (const AnimationEvent& event : state.clip.events)
            if (event.name == eventName) return true;
    return false;
}

}  // namespace engine
