#pragma once
// Runs an animator controller on its scene object: keeps the parameters (triggers and booleans), the current state
// and the time in it, and each frame tries the transitions, advances by the scaled frame time, fires the animation
// events passed and writes the state's pose. A disabled animator (or one on an inactive object) is frozen: no time,
// no transitions, its last pose left as it is; it carries on from there when enabled again.
//
// Animation events call, in order, the event's direct call (an operation of a component of this object, named in the
// controller) and then every call a scene file bound to the event's name ("events" bindings), once per pass through
// the event's time, also when a frame jumps over it. A looping state fires at most kMaxPassesPerFrame passes in one
// frame, so a long stall does not replay hundreds of calls.
//
// The per-frame work allocates nothing. While it moves (see UpdateMoving) it tells the engine, so a front end with
// nothing moving can sleep.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/reflect/Members.h"

namespace engine {

class SceneObject;

class Animator : public Component {
public:
    static constexpr std::string_view kTypeName = "Animator";
    static constexpr int kMaxPassesPerFrame = 8;

    float speed = 1;  // multiplies the frame time; 0 holds the state where it is
    // Each time the animator becomes active again (its object shown, or the animator enabled), the parameters go to
    // their defaults and the default state starts over: a popup that plays its entrance every time it opens. Its first
    // pose and its events at time 0 come as soon as everything that activation reaches is active, before the change
    // that showed it returns. Off, the animator carries on from where it was frozen.
    bool restartOnActivate = false;
    // Plays on the real clock instead of game time: a screen that shows while game time stands still (one that covers
    // the game, engine/core/Cover.h) still opens and closes.
    bool unscaledTime = false;

    const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }
    // Parameters go to their defaults and the default state starts from its beginning. Tracks and direct calls bind
    // to this object before the next advance.
    void SetController(std::shared_ptr<const AnimatorController> controller);

    // --- parameters. A name the controller lacks (or of the other kind) logs one line and changes nothing.
    bool SetTrigger(std::string_view name);    // pending until a transition that tests it fires, or reset
    bool ResetTrigger(std::string_view name);
    bool SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    bool IsTriggerSet(std::string_view name) const;
    bool HasParameter(std::string_view name, ParameterKind kind) const;
    // Every parameter by name: booleans with their values, triggers with whether they are pending.
    nlohmann::json ParametersJson() const;

    // --- state (layer 0; the controller has no other)
    std::string_view CurrentStateName() const;  // "" without a controller
    // Time in the current state over the clip's duration: 1 at the end of the first pass, growing past it (a state
    // that does not loop holds its last pose). A state of duration 0 is always at 1.
    float CurrentStateNormalizedTime(int layer = 0) const;
    double CurrentStateTime() const { return time_; }
    // Starts a state (empty: the current one) from a normalized time, as a fresh entry: events at that time fire.
    bool Play(std::string_view state = {}, float normalizedTime = 0);

    // A call a scene file bound to an animation event's name (the "events" binding slot).
    void AddEventBinding(BoundCall call);
    const std::vector<BoundCall>& eventBindings() const;
    size_t eventBindingCount() const { return eventBindings().size(); }

    // One step: transitions, `seconds` of state time (times speed), events, pose. The frame update calls it with the
    // scaled frame time; it does nothing while the animator is not active and enabled.
    void Advance(double seconds);

protected:
    void OnActivated() override;
    void OnActivationSettled() override;
    void OnFrame() override;

private:
    enum class OpacityKind : uint8_t { None, CanvasGroup, Image, Text };
    struct BoundTrack {
        const AnimationTrack* track = nullptr;
        Handle<SceneObject> target;
        Handle<Component> opacity;
        OpacityKind opacityKind = OpacityKind::None;
    };
    // A controller bound to this object. Kept by shared pointer so a step holds it while events run, whatever those
    // calls do to the animator.
    struct Binding {
        std::shared_ptr<const AnimatorController> controller;
        std::vector<std::vector<BoundTrack>> tracks;  // per state
        std::vector<std::vector<BoundCall>> calls;    // per state, per event: the direct call (empty when none)
    };

    void Restart();  // parameters to their defaults, the default state from its start
    void Bind();
    // One track on the object it animates; nullopt (said on the log) when that object, or its opacity, is missing.
    std::optional<BoundTrack> BindTrack(const AnimationTrack& track, const std::string& entry);
    // The scene's bindings against the controller's events: one bound to no event, and a named event with nothing
    // bound, are said on the log.
    void CheckSceneBindings(const AnimatorController& controller) const;
    double NormalizedTime() const;
    // It moves while its clip plays (a looping one, or one short of its end), a fresh entry waits for its first
    // step, or a transition waits only for time or for the next step.
    void UpdateMoving();
    bool TransitionWaiting(const AnimatorController& controller, bool advancing) const;
    void EnterState(int state, double time);
    void TryTransitions(const AnimatorController& controller);
    // False when a call left the state or stopped the animator, so the rest of the step is skipped.
    bool FireEvents(const Binding& binding, const std::vector<BoundCall>& scene, double from, double to,
                    bool inclusive, uint32_t generation);
    bool Fire(const AnimationEvent& event, const BoundCall& direct, const std::vector<BoundCall>& scene,
              uint32_t generation);
    void ApplyPose(const Binding& binding) const;
    int ParameterOrLog(std::string_view name, ParameterKind kind) const;
    std::string Where() const;

    std::shared_ptr<const AnimatorController> controller_;
    std::shared_ptr<const Binding> binding_;
    std::shared_ptr<const std::vector<BoundCall>> eventBindings_;
    std::vector<uint8_t> values_;  // per parameter: a boolean's value, a trigger's pending flag
    int state_ = -1;
    double time_ = 0;
    uint32_t generation_ = 0;  // counts state entries, so a step notices when an event call moved the state
    bool freshEntry_ = false;  // the next step's event window includes its start
    bool advancing_ = false;
};

}  // namespace engine
