#pragma once
// An animator controller: the state machine an Animator runs, read from a JSON file in assets/animators/. Layer 0
// only. Loaded once, immutable, shared by every animator that uses it.
//
//   {"parameters": [{"name": "In", "type": "trigger"}, {"name": "IsWide", "type": "bool", "default": false}],
//    "defaultState": "Idle",
//    "states": [
//      {"name": "Idle"},
//      {"name": "In", "duration": 0.4, "loop": false,
//       "tracks": [{"property": "position", "path": "", "keys": [{"time": 0, "value": [1080, 0]},
//                                                                 {"time": 0.4, "value": [0, 0]}]}],
//       "events": [{"time": 0.4, "event": "Shown"},
//                  {"time": 0.4, "component": "PlaySoundAnimationEvent", "method": "Play", "args": []}]}],
//    "transitions": [
//      {"from": "any", "to": "In", "conditions": [{"parameter": "In"}], "canTransitionToSelf": true},
//      {"from": "In", "to": "Idle", "exitTime": 1, "conditions": [{"parameter": "IsWide", "equals": false}]}]}
//
// Properties and their key values: "position" [x, y] or [x, y, z]; "scale" a number (uniform) or [x, y] or
// [x, y, z]; "rotation" a number (degrees about z) or [x, y, z]; "opacity" 0..1; "active" true or false (needs a
// child "path": an animator cannot switch its own object back on). A trigger condition names the trigger; a boolean
// condition adds "equals". "exitTime" is in normalized time (1 = the clip's end) and gates the transition until the
// state has played that far. Transitions are instant: "duration", when given, must be 0. Any-state transitions are
// tried first, then the state's own, in file order; the first that holds wins and consumes the triggers it tested.
//
// Every mistake fails the load with one line naming the file and the entry:
//   assets/animators/screen.json: states[1].tracks[0].keys[2].time: key times must increase
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/EventCallResolver.h"

namespace engine {

enum class ParameterKind : uint8_t { Trigger, Bool };

struct AnimatorParameter {
    std::string name;
    ParameterKind kind = ParameterKind::Trigger;
    bool defaultValue = false;  // booleans only
};

struct TransitionCondition {
    uint16_t parameter = 0;
    bool equals = true;  // booleans: the value that holds; triggers: always true (set)
};

struct AnimatorTransition {
    static constexpr int kAnyState = -1;

    int from = kAnyState;
    int to = 0;
    std::optional<double> exitTime;  // normalized
    bool canTransitionToSelf = false;  // any-state transitions only
    std::vector<TransitionCondition> conditions;
};

struct AnimatorState {
    std::string name;
    AnimationClip clip;
};

class AnimatorController {
public:
    // Reads and checks a controller. `label` names it in messages ("assets/animators/screen.json"); `calls` checks
    // and later prepares events' direct calls (null: a controller with direct calls is refused). Null and one line in
    // *error on failure.
    static std::shared_ptr<const AnimatorController> FromJson(const nlohmann::json& document, std::string name,
                                                              std::string label,
                                                              std::shared_ptr<const EventCallResolver> calls,
                                                              std::string* error);
    static std::shared_ptr<const AnimatorController> FromFile(const std::filesystem::path& file, std::string name,
                                                              std::string label,
                                                              std::shared_ptr<const EventCallResolver> calls,
                                                              std::string* error);

    // Larger files are refused before parsing.
    static constexpr uintmax_t kMaxFileBytes = 1 << 20;

    const std::string& name() const { return name_; }    // "screen"
    const std::string& label() const { return label_; }  // "assets/animators/screen.json"
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorTransition>& transitions() const { return transitions_; }
    int defaultState() const { return defaultState_; }
    const EventCallResolver* calls() const { return calls_.get(); }

    int FindState(std::string_view stateName) const;        // -1 when absent
    int FindParameter(std::string_view parameterName) const;  // -1 when absent
    // Indexes into transitions() to try from a state, in order: any-state transitions first, then the state's own.
    const std::vector<uint16_t>& TransitionsFrom(int state) const { return transitionsFrom_[static_cast<size_t>(state)]; }
    // Whether any state's clip has an event of that name.
    bool HasEvent(std::string_view eventName) const;

private:
    AnimatorController() = default;
    friend class ControllerReader;

    std::string name_;
    std::string label_;
    std::vector<AnimatorParameter> parameters_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorTransition> transitions_;
    std::vector<std::vector<uint16_t>> transitionsFrom_;
    int defaultState_ = 0;
    std::shared_ptr<const EventCallResolver> calls_;
};

}  // namespace engine
