/*
 * Passes a component's requests to the engine of its object, which keeps the routines, delayed
 * calls and mover count, so the component must already be attached to an object.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"

namespace engine {

Engine& Component::engine() const { return object_->engine(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    engine().RefreshComponent(*this);
}

void Component::SetMoving(bool moving) {
    if (moving_ == moving) return;
    moving_ = moving;
    // An inactive component is left out here; Engine::SetActiveNotified adds or removes it when
    // its activation flips.
    if (activeNotified_) engine().CountMover(moving ? 1 : -1);
}

void Component::CallWhenActivationSettles() { engine().QueueSettled(*this); }

bool Component::IsActiveAndEnabled() const { return enabled_ && !destroyed_ && object_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    // enabled_ plays no part: a disabled component on an active object can still start routines.
    if (!object_->activeInHierarchy() || IsDestroyed()) {
        engine().log().Error(std::string("A routine cannot start on ") + object_->path() +
                             ": the object is inactive or destroyed");
        return {};
    }
    return engine().routines().Start(std::move(routine), this);
}

void Component::StopRoutine(const RoutineHandle& routine) { engine().routines().Stop(routine); }
void Component::StopAllRoutines() { engine().routines().StopAllOf(this); }

void Component::Invoke(std::string operation, double delay) { engine().Invoke(*this, std::move(operation), delay, -1); }
void Component::InvokeRepeating(std::string operation, double delay, double interval) {
    // A negative interval marks a single call in the engine, so -2 becomes 0, which repeats once a
    // frame.
    engine().Invoke(*this, std::move(operation), delay, interval < 0 ? 0 : interval);
}
void Component::CancelInvoke() { engine().CancelInvoke(*this, {}); }
void Component::CancelInvoke(std::string_view operation) {
    // To the engine an empty name means every operation, so one passed here cancels nothing.
    if (!operation.empty()) engine().CancelInvoke(*this, operation);
}
bool Component::IsInvoking(std::string_view operation) const { return engine().IsInvoking(*this, operation); }
bool Component::IsInvoking() const { return engine().IsInvoking(*this, {}); }

}  // namespace engine
