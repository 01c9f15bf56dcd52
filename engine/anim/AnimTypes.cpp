/*
 * Gives the registry named access to animators: controllers as assets that convert to and from a
 * name, and the Animator's properties, operations and event binding. The operations that take a
 * name or a layer check it first and throw, because the animator's own methods answer a bad one
 * with a log line and a plain return value. Valid calls then go straight to those methods.
 */
#include "engine/anim/AnimTypes.h"

#include <stdexcept>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorControllerLibrary.h"
#include "engine/json/JsonDescribe.h"
#include "engine/reflect/Registry.h"

namespace engine {

namespace {

using ControllerRef = std::shared_ptr<const AnimatorController>;

// Operations called by name fail loudly (an error reply, not just a log line) for a parameter the controller lacks.
void Require(const Animator& animator, const std::string& name, ParameterKind kind) {
    // The kind counts as well as the name, so a boolean passed to SetTrigger is reported as a
    // missing trigger.
    if (animator.HasParameter(name, kind)) return;
    const char* what = kind == ParameterKind::Trigger ? "trigger" : "boolean";
    std::string message = std::string("no ") + what + " parameter " + QuoteText(name);
    if (animator.controller()) message += " in " + animator.controller()->label();
    throw std::invalid_argument(message);
}

}  // namespace

void RegisterAnimTypes(Registry& registry, AnimatorControllerLibrary& controllers) {
    registry.Asset<ControllerRef>(
        "AnimatorController", [](const ControllerRef& c) { return c ? c->name() : std::string(); },
        [&controllers](std::string_view name, ControllerRef& out, std::string* error) {
            // An empty name succeeds and clears the reference. It matches the getter above, which
            // writes a null controller as an empty string.
            if (name.empty()) {
                out.reset();
                return true;
            }
            // On failure out keeps its former value.
            ControllerRef found = controllers.Find(name, error);
            if (!found) return false;
            out = std::move(found);
            return true;
        });

    // The controller is set through SetController, not as a plain field, because a new one has to
    // drop the old binding and restart.
    registry.Add<Animator>()
        .Property("controller", [](const Animator& a) { return a.controller(); },
                  [](Animator& a, ControllerRef c) { a.SetController(std::move(c)); })
        .Property("state", [](const Animator& a) { return std::string(a.CurrentStateName()); })
        .Property("parameters", [](const Animator& a) { return a.ParametersJson(); })
        .Property("normalizedTime", [](const Animator& a) { return a.CurrentStateNormalizedTime(); })
        .Field("speed", &Animator::speed)
        .Field("restartOnActivate", &Animator::restartOnActivate)
        .Field("unscaledTime", &Animator::unscaledTime)
        .Operation("SetTrigger", [](Animator& a, std::string name) {
            Require(a, name, ParameterKind::Trigger);
            a.SetTrigger(name);
        })
        .Operation("ResetTrigger", [](Animator& a, std::string name) {
            Require(a, name, ParameterKind::Trigger);
            a.ResetTrigger(name);
        })
        .Operation("SetBool", [](Animator& a, std::string name, bool value) {
            Require(a, name, ParameterKind::Bool);
            a.SetBool(name, value);
        })
        .Operation("GetBool", [](Animator& a, std::string name) {
            // Without this check a missing name would read as false, just like a boolean that is
            // off.
            Require(a, name, ParameterKind::Bool);
            return a.GetBool(name);
        })
        .Operation("Play", [](Animator& a, std::string state) {
            // This comes first because the next test dereferences the controller. An empty state
            // name passes, since Play takes it as the current state.
            if (!a.controller()) throw std::invalid_argument("the animator has no controller");
            if (!state.empty() && a.controller()->FindState(state) < 0)
                throw std::invalid_argument("no state " + QuoteText(state) + " in " + a.controller()->label());
            a.Play(state);
        })
        .Operation("CurrentStateName", [](Animator& a) { return std::string(a.CurrentStateName()); })
        .Operation("CurrentStateNormalizedTime", [](Animator& a, int layer) {
            if (layer != 0) throw std::invalid_argument("animators have layer 0 only");
            return a.CurrentStateNormalizedTime(layer);
        })
        .EventBinding("events", &Animator::AddEventBinding, &Animator::eventBindings);
}

}  // namespace engine
