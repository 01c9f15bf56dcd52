/*
 * Plays a controller's states on a scene object. Each step takes at most one transition, moves the
 * state's time on, runs the events that time passed and then writes the pose. Setting a parameter
 * or calling Play changes only values and state; poses and events follow in the next step. Paths
 * and calls are resolved together into a binding that belongs to one controller and is built by
 * the first step that needs it. The generation number changes with each state entry and controller
 * change, which tells a running step that an event call has moved the animator on.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/json/JsonDescribe.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace engine {

namespace {

// Stands in for a missing list, so that eventBindings can return a reference and a step can pass
// one on.
const std::vector<BoundCall> kNoBindings;

// Follows one child name per slash and gives null as soon as one is missing; an empty path gives
// the root. For "Panel/Hand" the first slash is at 5, so it finds "Panel" and goes on at 6. No
// further slash means the end, 10, so it finds "Hand", and start becomes 11, which ends the loop.
SceneObject* FindDescendant(SceneObject& root, std::string_view path) {
    SceneObject* at = &root;
    size_t start = 0;
    while (at && start < path.size()) {
        const size_t slash = std::min(path.find('/', start), path.size());
        at = at->FindChild(path.substr(start, slash - start));
        start = slash + 1;
    }
    return at;
}

// Frame times summed in binary fall just short of round values (24 frames of 1/60 s make 0.39999999999999997 s), so
// a clip of 0.4 s would end a frame late. Times within a nanosecond of a whole microsecond are taken as that
// microsecond.
double Snap(double time) {
    // 0.39999999999999997 becomes 0.4. A single frame of 1/60 s would round to 0.016667, about
    // 3.3e-7 s away, so it is kept unrounded and no rounding error builds up.
    const double micro = std::round(time * 1e6) / 1e6;
    return std::fabs(micro - time) < 1e-9 ? micro : time;
}

// Axes outside the mask keep what other code gave them: a mask of kX | kZ writes x and z and
// leaves y.
void Assign(Vec3& target, const Vec3& value, uint8_t axes) {
    if (axes & AnimationTrack::kX) target.x = value.x;
    if (axes & AnimationTrack::kY) target.y = value.y;
    if (axes & AnimationTrack::kZ) target.z = value.z;
}

}  // namespace

std::string Animator::Where() const {
    std::string out = "Animator on " + object().path();
    if (controller_) out += " (" + controller_->label() + ")";
    return out;
}

// The state is cleared before UpdateMoving, which would otherwise use the old index on the new
// controller's states. The new generation makes a step that is running events stop before it
// writes a pose. With a null controller Restart returns early, so the UpdateMoving call here is
// the one that ends the movement.
void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    controller_ = std::move(controller);
    binding_.reset();
    state_ = -1;
    time_ = 0;
    ++generation_;
    UpdateMoving();
    Restart();
}

// Puts back the parameters' starting values and enters the default state. Triggers start unset
// whatever their default says.
void Animator::Restart() {
    values_.clear();
    if (!controller_) return;
    // One value per parameter, at the same index. They are filled before EnterState because its
    // UpdateMoving already reads them to test transitions.
    for (const AnimatorParameter& p : controller_->parameters())
        values_.push_back(p.kind == ParameterKind::Bool && p.defaultValue ? 1 : 0);
    EnterState(controller_->defaultState(), 0);
}

// With restartOnActivate off, the parameters, state and time from before the deactivation are
// kept.
void Animator::OnActivated() {
    if (!restartOnActivate || !controller_) return;
    Restart();
    // The first pose and the events at time 0 once the whole activation has settled: their calls find every other
    // component of the object (and of its children) active already, whatever their order in the scene, and the
    // frame that shows the object still shows it where its entrance begins.
    CallWhenActivationSettles();
}

// A step of zero seconds: it can take a transition, runs the events at the entry time and writes
// the first pose. The following frame does not repeat those events, because the entry is no longer
// fresh.
void Animator::OnActivationSettled() { Advance(0); }

// --- parameters --------------------------------------------------------------------------------------------------

bool Animator::HasParameter(std::string_view name, ParameterKind kind) const {
    // A parameter of the other kind counts as absent.
    if (!controller_) return false;
    const int index = controller_->FindParameter(name);
    return index >= 0 && controller_->parameters()[static_cast<size_t>(index)].kind == kind;
}

int Animator::ParameterOrLog(std::string_view name, ParameterKind kind) const {
    if (HasParameter(name, kind)) return controller_->FindParameter(name);
    const char* what = kind == ParameterKind::Trigger ? "trigger" : "boolean";
    engine().log().Error(Where() + ": no " + what + " parameter " + QuoteText(name));
    return -1;
}

// The trigger stays set until a transition that tests it is taken, or until a reset or restart.
// Setting it twice before then is the same as setting it once.
bool Animator::SetTrigger(std::string_view name) {
    const int index = ParameterOrLog(name, ParameterKind::Trigger);
    if (index < 0) return false;
    values_[static_cast<size_t>(index)] = 1;
    UpdateMoving();
    return true;
}

bool Animator::ResetTrigger(std::string_view name) {
    const int index = ParameterOrLog(name, ParameterKind::Trigger);
    if (index < 0) return false;
    values_[static_cast<size_t>(index)] = 0;
    UpdateMoving();
    return true;
}

// Unlike a trigger, a boolean keeps its value when a transition uses it.
bool Animator::SetBool(std::string_view name, bool value) {
    const int index = ParameterOrLog(name, ParameterKind::Bool);
    if (index < 0) return false;
    values_[static_cast<size_t>(index)] = value ? 1 : 0;
    UpdateMoving();
    return true;
}

// A missing name is logged and reads as false.
bool Animator::GetBool(std::string_view name) const {
    const int index = ParameterOrLog(name, ParameterKind::Bool);
    return index >= 0 && values_[static_cast<size_t>(index)] != 0;
}

bool Animator::IsTriggerSet(std::string_view name) const {
    const int index = ParameterOrLog(name, ParameterKind::Trigger);
    return index >= 0 && values_[static_cast<size_t>(index)] != 0;
}

nlohmann::json Animator::ParametersJson() const {
    nlohmann::json out = nlohmann::json::object();
    if (!controller_) return out;
    const auto& parameters = controller_->parameters();
    for (size_t i = 0; i < parameters.size(); ++i) out[parameters[i].name] = values_[i] != 0;
    return out;
}

// --- state -------------------------------------------------------------------------------------------------------

std::string_view Animator::CurrentStateName() const {
    if (!controller_ || state_ < 0) return {};
    return controller_->states()[static_cast<size_t>(state_)].name;
}

float Animator::CurrentStateNormalizedTime(int layer) const {
    if (layer != 0) {
        engine().log().Error(Where() + ": no layer " + std::to_string(layer) + " (animators have layer 0 only)");
        return 0;
    }
    return static_cast<float>(NormalizedTime());
}

// Neither wrapped nor capped: a looping clip of 0.5 s stands at 2.5 after 1.25 s. A clip without
// duration counts as 1, which avoids the division by zero and lets exit times up to 1 pass at
// once.
double Animator::NormalizedTime() const {
    if (!controller_ || state_ < 0) return 0;
    const double duration = controller_->states()[static_cast<size_t>(state_)].clip.duration;
    return duration > 0 ? time_ / duration : 1;
}

bool Animator::Play(std::string_view state, float normalizedTime) {
    if (!controller_) {
        engine().log().Error(Where() + ": cannot play a state without a controller");
        return false;
    }
    // An empty name restarts the current state; if there is none, the index is -1 and the call
    // fails below.
    const int index = state.empty() ? state_ : controller_->FindState(state);
    if (index < 0) {
        engine().log().Error(Where() + ": no state " + QuoteText(state));
        return false;
    }
    if (!std::isfinite(normalizedTime) || normalizedTime < 0) normalizedTime = 0;
    const double duration = controller_->states()[static_cast<size_t>(index)].clip.duration;
    // The time is given as a share of the clip, so 0.5 of a 0.4 s clip enters at 0.2 s.
    EnterState(index, static_cast<double>(normalizedTime) * duration);
    return true;
}

// Entering the state that is already current counts as a new entry too. The fresh flag makes the
// next step include the entry time itself, so an event placed exactly there still fires.
void Animator::EnterState(int state, double time) {
    state_ = state;
    time_ = time;
    ++generation_;
    freshEntry_ = true;
    UpdateMoving();
}

// Asks whether a later step could take a transition without any parameter changing. The tests must
// match those in TryTransitions, or the animator could stop while a transition is due. This one
// changes nothing, and it also counts an exit time still ahead.
bool Animator::TransitionWaiting(const AnimatorController& c, bool advancing) const {
    for (uint16_t index : c.TransitionsFrom(state_)) {
        const AnimatorTransition& t = c.transitions()[index];
        if (t.from == AnimatorTransition::kAnyState && t.to == state_ && !t.canTransitionToSelf) continue;
        // An exit time not reached yet comes only while the state's time runs.
        if (t.exitTime && NormalizedTime() < *t.exitTime && !advancing) continue;
        // A transition without conditions passes here, so only its exit time, if it has one, holds
        // it back.
        if (std::all_of(t.conditions.begin(), t.conditions.end(), [&](const TransitionCondition& cond) {
                return (values_[cond.parameter] != 0) == cond.equals;
            }))
            return true;
    }
    return false;
}

// Decides whether further steps have anything to do, and so has to run after each change to the
// state, time or parameters. A clip of 0.4 s that does not loop, standing at 0.4 with no
// transition waiting, needs none.
void Animator::UpdateMoving() {
    bool moving = false;
    if (controller_ && state_ >= 0) {
        const AnimationClip& clip = controller_->states()[static_cast<size_t>(state_)].clip;
        const bool advancing = std::isfinite(speed) && speed > 0;
        const bool playing = advancing && clip.duration > 0 && (clip.loop || time_ < clip.duration);
        // A fresh entry has its first pose and its events at time 0 still to come.
        moving = freshEntry_ || playing || TransitionWaiting(*controller_, advancing);
    }
    SetMoving(moving);
}

const std::vector<BoundCall>& Animator::eventBindings() const { return eventBindings_ ? *eventBindings_ : kNoBindings; }

void Animator::AddEventBinding(BoundCall call) {
    // Before the first bind nothing is checked here, since Bind goes through the whole list. A
    // binding exists only together with a controller, so the dereference holds. The call is added
    // even when its name is unknown.
    if (binding_ && !controller_->HasEvent(call.event))
        engine().log().Error(Where() + ": no animation event " + QuoteText(call.event) + " for " + call.label);
    // A new list, so a step that is running events keeps the one it started with.
    auto next = std::make_shared<std::vector<BoundCall>>(eventBindings_ ? *eventBindings_ : std::vector<BoundCall>{});
    next->push_back(std::move(call));
    eventBindings_ = std::move(next);
}

// --- binding -----------------------------------------------------------------------------------------------------

void Animator::Bind() {
    // Resolves every state at once, so mistakes in the clips are logged at the first step and not
    // when a state is first entered.
    auto binding = std::make_shared<Binding>();
    // Keeps the controller alive as long as the binding, whose tracks point into the controller's
    // clips.
    binding->controller = controller_;
    const AnimatorController& c = *controller_;
    binding->tracks.resize(c.states().size());
    binding->calls.resize(c.states().size());
    for (size_t s = 0; s < c.states().size(); ++s) {
        const AnimatorState& state = c.states()[s];
        for (size_t t = 0; t < state.clip.tracks.size(); ++t) {
            const std::string entry = "states[" + std::to_string(s) + "].tracks[" + std::to_string(t) + "]";
            if (std::optional<BoundTrack> bound = BindTrack(state.clip.tracks[t], entry))
                binding->tracks[s].push_back(std::move(*bound));
        }
        for (size_t e = 0; e < state.clip.events.size(); ++e) {
            const AnimationEvent& event = state.clip.events[e];
            BoundCall call;
            if (!event.method.empty() && c.calls()) {
                std::string message;
                call = c.calls()->Prepare(object(), event.component, event.method, event.args, &message);
                if (!call.call)
                    engine().log().Error(Where() + ": states[" + std::to_string(s) + "].events[" + std::to_string(e) +
                                         "]: " + message);
            }
            call.event = event.name;
            // Added even when there is no direct call, because FireEvents pairs calls and events
            // by index. Tracks need no such match: a skipped one leaves no gap.
            binding->calls[s].push_back(std::move(call));
        }
    }
    CheckSceneBindings(c);
    binding_ = std::move(binding);
}

std::optional<Animator::BoundTrack> Animator::BindTrack(const AnimationTrack& track, const std::string& entry) {
    Log& log = engine().log();
    SceneObject* target = FindDescendant(object(), track.path);
    if (!target) {
        log.Error(Where() + ": " + entry + ": no child " + QuoteText(track.path) + "; the track is skipped");
        return std::nullopt;
    }
    BoundTrack bound;
    bound.track = &track;
    // A handle, so that ApplyPose can notice when the target has been destroyed since.
    bound.target = target->handle();
    if (track.property != AnimatedProperty::Opacity) return bound;
    // The choice is made once per binding; a CanvasGroup added later does not take over from the
    // Image chosen here.
    if (auto* group = target->GetComponent<CanvasGroup>()) {
        bound.opacity = group->handle();
        bound.opacityKind = OpacityKind::CanvasGroup;
    } else if (auto* image = target->GetComponent<Image>()) {
        bound.opacity = image->handle();
        bound.opacityKind = OpacityKind::Image;
    } else if (auto* text = target->GetComponent<Text>()) {
        bound.opacity = text->handle();
        bound.opacityKind = OpacityKind::Text;
    } else {
        log.Error(Where() + ": " + entry + ": " + target->path() +
                  " has no CanvasGroup, Image or Text for its opacity; the track is skipped");
        return std::nullopt;
    }
    return bound;
}

// Checks both directions: bindings whose event is in no clip are errors, while clip events that
// nothing listens to are only mentioned.
void Animator::CheckSceneBindings(const AnimatorController& c) const {
    Log& log = engine().log();
    const std::vector<BoundCall>& scene = eventBindings();
    for (const BoundCall& bound : scene)
        if (!c.HasEvent(bound.event))
            log.Error(Where() + ": no animation event " + QuoteText(bound.event) + " for " + bound.label);
    // A named event that calls nothing is usually a binding the scene forgot; say so once per name.
    std::vector<std::string_view> silent;
    for (const AnimatorState& state : c.states()) {
        for (const AnimationEvent& event : state.clip.events) {
            // An event with a direct method already does something, so it is not reported.
            if (event.name.empty() || !event.method.empty()) continue;
            const bool bound = std::any_of(scene.begin(), scene.end(), [&](const BoundCall& b) { return b.event == event.name; });
            if (bound || std::find(silent.begin(), silent.end(), event.name) != silent.end()) continue;
            silent.push_back(event.name);
            log.Info(Where() + ": animation event " + QuoteText(event.name) + " has nothing bound to it");
        }
    }
}

// --- stepping ----------------------------------------------------------------------------------------------------

void Animator::OnFrame() {
    const Clock& clock = engine().clock();
    Advance(unscaledTime ? clock.unscaledDeltaTime : clock.deltaTime);
}

// Does nothing when called from within its own event calls. A state entered by such a call stays
// fresh, and its first pose and events come with the next step.
void Animator::Advance(double seconds) {
    if (!controller_ || state_ < 0 || advancing_ || !IsActiveAndEnabled()) return;
    if (!binding_ || binding_->controller != controller_) Bind();
    // Held for the whole step: event calls may replace the controller or the bindings.
    const std::shared_ptr<const Binding> binding = binding_;
    const std::shared_ptr<const std::vector<BoundCall>> scene = eventBindings_;
    // A zero, negative or non-finite speed holds the time still, but transitions are still tried
    // and the pose is still written.
    const double rate = std::isfinite(speed) && speed > 0 ? speed : 0;
    if (!std::isfinite(seconds) || seconds < 0) seconds = 0;

    advancing_ = true;
    // Comes before the time moves, so a state entered here gets the whole step: it starts at 0 and
    // is sampled at 1/60 s in the same frame.
    TryTransitions(*binding->controller);
    // Read after the transition, whose own entry must not look like a change made by an event
    // call.
    const uint32_t generation = generation_;
    const double from = time_;
    time_ = Snap(time_ + seconds * rate);
    // Normally the start is left out, because the step before ended there and ran its events. Only
    // a fresh entry has no such step.
    const bool inclusive = freshEntry_;
    freshEntry_ = false;
    // After a call that moved the animator on, state_ may no longer belong to this binding, so no
    // pose is written.
    if (FireEvents(*binding, scene ? *scene : kNoBindings, from, time_, inclusive, generation)) ApplyPose(*binding);
    advancing_ = false;
    UpdateMoving();
}

// The first transition that passes, in the order TransitionsFrom gives, wins. A trigger that no
// taken transition tests stays set and can serve a later state.
void Animator::TryTransitions(const AnimatorController& c) {
    for (uint16_t index : c.TransitionsFrom(state_)) {
        const AnimatorTransition& t = c.transitions()[index];
        // Otherwise an any-state transition whose boolean stays on would enter its own state again
        // at each step.
        if (t.from == AnimatorTransition::kAnyState && t.to == state_ && !t.canTransitionToSelf) continue;
        // An exit time of 0.9 on a clip of 0.5 s opens at 0.45 s. As the time is not wrapped, it
        // stays open in later loops.
        if (t.exitTime && NormalizedTime() < *t.exitTime) continue;
        const bool holds = std::all_of(t.conditions.begin(), t.conditions.end(), [&](const TransitionCondition& cond) {
            return (values_[cond.parameter] != 0) == cond.equals;
        });
        if (!holds) continue;
        // The triggers are used up, so one trigger does not also carry the next step through
        // another transition.
        for (const TransitionCondition& cond : t.conditions)
            if (c.parameters()[cond.parameter].kind == ParameterKind::Trigger) values_[cond.parameter] = 0;
        EnterState(t.to, 0);
        return;  // one transition per step
    }
}

// Runs the events after from and up to to, with from itself included on a fresh entry. False means
// that a call changed the state or switched the animator off, and the remaining events are
// dropped.
bool Animator::FireEvents(const Binding& binding, const std::vector<BoundCall>& scene, double from, double to,
                          bool inclusive, uint32_t generation) {
    const size_t state = static_cast<size_t>(state_);
    const AnimationClip& clip = binding.controller->states()[state].clip;
    if (clip.events.empty()) return true;
    const std::vector<BoundCall>& direct = binding.calls[state];
    auto inWindow = [&](double t) { return (inclusive ? t >= from : t > from) && t <= to; };
    if (!clip.loop) {
        for (size_t i = 0; i < clip.events.size(); ++i)
            if (inWindow(clip.events[i].time) && !Fire(clip.events[i], direct[i], scene, generation)) return false;
        return true;
    }
    const double duration = clip.duration;
    // Events are placed on the unwrapped time, pass by pass. With a clip of 0.5 s and a step from
    // 0.45 to 1.2, passes 0 to 2 put an event of 0.1 s at 0.1, 0.6 and 1.1, and the last two fire.
    double firstPass = std::floor(from / duration);
    const double lastPass = std::floor(to / duration);
    // Limits the work when a long step covers many passes of a short clip: the latest passes are
    // kept and events of earlier ones are dropped.
    firstPass = std::max(firstPass, lastPass - (kMaxPassesPerFrame - 1));
    for (double pass = firstPass; pass <= lastPass; pass += 1) {
        for (size_t i = 0; i < clip.events.size(); ++i) {
            const double t = pass * duration + clip.events[i].time;
            if (inWindow(t) && !Fire(clip.events[i], direct[i], scene, generation)) return false;
        }
    }
    return true;
}

// Runs the direct call first, then the scene's calls in list order. A call that fails is logged
// and does not hold back the others.
bool Animator::Fire(const AnimationEvent& event, const BoundCall& direct, const std::vector<BoundCall>& scene,
                    uint32_t generation) {
    // Comparing generations also catches a call that enters the same state again, which comparing
    // state numbers would miss.
    auto stillHere = [&] { return generation_ == generation && IsActiveAndEnabled(); };
    std::string error;
    if (direct.call) {
        if (!direct.Run(engine(), &error)) engine().log().Error(Where() + ": animation event at " + std::to_string(event.time) + " s: " + error);
        if (!stillHere()) return false;
    }
    if (event.name.empty()) return true;
    for (const BoundCall& call : scene) {
        if (call.event != event.name) continue;
        if (!call.Run(engine(), &error)) engine().log().Error(Where() + ": animation event " + QuoteText(event.name) + ": " + error);
        if (!stillHere()) return false;
    }
    return true;
}

void Animator::ApplyPose(const Binding& binding) const {
    const size_t state = static_cast<size_t>(state_);
    const float local = binding.controller->states()[state].clip.LocalTime(time_);
    // The values replace the old ones and are not added to them. Where two tracks set the same
    // axis, the later one stays.
    for (const BoundTrack& bound : binding.tracks[state]) {
        SceneObject* target = bound.target.Get();
        if (!target || target->IsDestroyed()) continue;
        const AnimationTrack& track = *bound.track;
        const Vec3 value = track.Sample(local);
        switch (track.property) {
            case AnimatedProperty::Position: Assign(target->position, value, track.axes); break;
            case AnimatedProperty::Scale: Assign(target->scale, value, track.axes); break;
            case AnimatedProperty::Rotation: Assign(target->rotation, value, track.axes); break;
            case AnimatedProperty::Active: {
                const bool on = value.x != 0;
                // The pose is written at each step, so SetActive is called only when the flag
                // really changes.
                if (target->activeSelf() != on) target->SetActive(on);
                break;
            }
            case AnimatedProperty::Opacity: {
                Component* widget = bound.opacity.Get();
                if (!widget || widget->IsDestroyed()) break;
                // The casts rely on the kind that BindTrack stored together with the handle; the
                // two must be set as a pair.
                switch (bound.opacityKind) {
                    case OpacityKind::CanvasGroup: static_cast<CanvasGroup*>(widget)->SetAlpha(value.x); break;
                    case OpacityKind::Image: static_cast<Image*>(widget)->color.a = value.x; break;
                    case OpacityKind::Text: static_cast<Text*>(widget)->color.a = value.x; break;
                    case OpacityKind::None: break;
                }
                break;
            }
        }
    }
}

}  // namespace engine
