#pragma once
// A component: behaviour attached to a scene object. The engine calls its notifications at fixed points of the frame;
// a component overrides the ones it needs. Components are owned by their scene object and reached through Handle<T>.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Handle.h"
#include "engine/routine/Routine.h"

namespace engine {

class Engine;
class SceneObject;

class Component : public std::enable_shared_from_this<Component> {
public:
    virtual ~Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Engine& engine() const;
    std::string_view typeName() const { return typeName_; }

    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool IsDestroyed() const { return destroyed_ || destroyPending_; }

    Handle<Component> handle() { return Handle<Component>(shared_from_this()); }
    template <class T>
    Handle<T> handleAs() {
        return handle().As<T>();
    }

    // Resumable routines hosted by this component; they stop when it becomes inactive or is destroyed.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(const RoutineHandle& routine);
    void StopAllRoutines();

    // Delayed and repeated calls of one of this component's operations, by name.
    void Invoke(std::string operation, double delay);
    void InvokeRepeating(std::string operation, double delay, double interval);
    void CancelInvoke();
    void CancelInvoke(std::string_view operation);
    bool IsInvoking(std::string_view operation) const;
    bool IsInvoking() const;

    // Whether it says it moves (see SetMoving); counted by the engine only while the component is active.
    bool moving() const { return moving_; }

protected:
    Component() = default;

    // A component whose state changes with time by itself (an animator mid-clip, a countdown running, a sound
    // playing) says so, and says when it stops: while any active component moves, the engine needs frames
    // (Engine::IsAnythingMoving). Becoming inactive or destroyed takes it out of the count by itself.
    void SetMoving(bool moving);

    // Asks for OnActivationSettled once the activation running now has reached every component it activates (the
    // rest of this object's, its children's, a whole new scene's), whatever order they are listed in: a component
    // that acts on the others as it becomes active finds them ready. Still before the change that caused the
    // activation returns; at once when no activation is running. Asked twice before it settles, it is heard once.
    void CallWhenActivationSettles();

    // Notifications, in the order the engine makes them.
    virtual void OnCreated() {}     // once, the first time the object is active in the hierarchy
    virtual void OnActivated() {}   // each time the component becomes active and enabled
    virtual void OnActivationSettled() {}  // after CallWhenActivationSettles, if it is still active then
    virtual void OnStart() {}       // once, at the start of the first frame in which it is active and enabled
    // The three per-frame notifications remember when a component does not override them, so the engine skips it.
    virtual void OnFixedStep() { skip_ |= kSkipFixedStep; }  // every fixed step
    virtual void OnFrame() { skip_ |= kSkipFrame; }          // every frame
    virtual void OnLateFrame() { skip_ |= kSkipLateFrame; }  // every frame, after the routines and delayed calls
    virtual void OnDeactivated() {} // each time it stops being active and enabled
    virtual void OnDestroyed() {}   // once, when destroyed (only if it was created)
    virtual void OnFocusChanged(bool /*focused*/) {}
    virtual void OnPauseChanged(bool /*paused*/) {}
    virtual void OnQuit() {}

private:
    friend class Engine;
    friend class SceneObject;
    template <class T, class... Args>
    friend std::shared_ptr<T> MakeComponent(Args&&... args);

    static constexpr uint8_t kSkipFixedStep = 1, kSkipFrame = 2, kSkipLateFrame = 4;

    // The per-frame notifications T does not override, known from its type: the engine leaves it out of those passes
    // from the start, not only once a first call has shown it (an inactive component would never be called to show it).
    // `&T::OnFrame` names Component's own notification unless T or a base between overrides it, and an override is
    // out of reach from here, which the requirement then fails on too.
    template <class T>
    static constexpr uint8_t SkipsOf() {
        using Hook = void (Component::*)();
        const bool fixedStep = requires { requires std::is_same_v<decltype(&T::OnFixedStep), Hook>; };
        const bool frame = requires { requires std::is_same_v<decltype(&T::OnFrame), Hook>; };
        const bool lateFrame = requires { requires std::is_same_v<decltype(&T::OnLateFrame), Hook>; };
        return (fixedStep ? kSkipFixedStep : 0) | (frame ? kSkipFrame : 0) | (lateFrame ? kSkipLateFrame : 0);
    }

    SceneObject* object_ = nullptr;  // the owner outlives its components
    uint8_t skip_ = 0;
    bool startQueued_ = false;
    std::string_view typeName_;
    bool enabled_ = true;
    bool created_ = false;
    bool started_ = false;
    bool activeNotified_ = false;
    bool settleQueued_ = false;
    bool destroyPending_ = false;
    bool destroyed_ = false;
    bool moving_ = false;
};

// Components declare their type name once: `static constexpr std::string_view kTypeName = "Button";`
template <class T>
concept ComponentType = std::is_base_of_v<Component, T> && requires { T::kTypeName; };

// Makes a component of type T, not yet attached to an object: every component is made here.
template <class T, class... Args>
std::shared_ptr<T> MakeComponent(Args&&... args) {
    auto component = std::make_shared<T>(std::forward<Args>(args)...);
    component->skip_ = Component::SkipsOf<T>();
    return component;
}

}  // namespace engine
