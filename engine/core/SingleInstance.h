#pragma once
// The published instance of a manager that a scene holds once (the round controller, the save manager, ...): other
// code reaches it through T::Instance(engine), and it is kept by that engine, so two engines never see each other's.
//
//   class UIManager : public engine::Component, public engine::SingleInstance<UIManager> { ... };
//   void UIManager::OnCreated() { PublishInstance(); }      // or in OnStart, for a manager published when it starts
//   void UIManager::OnDestroyed() { RetractInstance(); }
//
// The instance is held weakly: once it has been destroyed Instance() answers null, even before it is retracted.
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"

namespace engine {

template <class T>
class SingleInstance {
public:
    // The published instance in this engine; null before one is published and once it is gone.
    static T* Instance(const Engine& engine) {
        const Published* published = engine.FindShared<Published>();
        return published ? published->instance.Get() : nullptr;
    }
    static Handle<T> InstanceHandle(const Engine& engine) {
        const Published* published = engine.FindShared<Published>();
        return published ? Handle<T>(published->instance) : Handle<T>();
    }

protected:
    SingleInstance() = default;

    // Makes this the published instance, replacing any earlier one.
    void PublishInstance() { Slot() = Self().template handleAs<T>(); }
    // Publishes this one only when no other live instance is published; false (and nothing changes) otherwise.
    bool PublishFirstInstance() {
        const T* published = Instance(Self().engine());
        if (published && published != &Self() && !published->IsDestroyed()) return false;
        PublishInstance();
        return true;
    }
    // Retracts this one if it is still the published one; a newer instance stays published.
    void RetractInstance() {
        if (IsPublishedInstance()) Slot().Reset();
    }
    bool IsPublishedInstance() const { return Instance(Self().engine()) == &Self(); }

private:
    struct Published {
        Handle<T> instance;
    };

    T& Self() { return static_cast<T&>(*this); }
    const T& Self() const { return static_cast<const T&>(*this); }
    Handle<T>& Slot() { return Self().engine().template Shared<Published>().instance; }
};

}  // namespace engine
