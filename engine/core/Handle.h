#pragma once
// A weak reference to something the scene owns (a scene object or a component). It answers "gone" once the target
// has been destroyed, so code may keep it across frames without ever touching freed memory.
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(const std::shared_ptr<T>& target) : target_(target.get()), life_(target) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : target_(other.Get()), life_(other.life()) {
        if (!target_) life_.reset();
    }

    // The target, or null once it has been destroyed.
    T* Get() const { return life_.expired() ? nullptr : target_; }
    bool Alive() const { return !life_.expired(); }
    explicit operator bool() const { return Alive(); }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }

    // A handle of a derived type when the target is one, otherwise an empty handle.
    template <class U>
    Handle<U> As() const {
        U* cast = dynamic_cast<U*>(Get());
        Handle<U> out;
        if (cast) out = Handle<U>(cast, life_);
        return out;
    }

    void Reset() {
        target_ = nullptr;
        life_.reset();
    }

    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

    const std::weak_ptr<const void>& life() const { return life_; }
    Handle(T* target, std::weak_ptr<const void> life) : target_(target), life_(std::move(life)) {}

private:
    template <class>
    friend class Handle;
    T* target_ = nullptr;
    std::weak_ptr<const void> life_;
};

}  // namespace engine
