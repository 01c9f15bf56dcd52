#pragma once
// A scene object: a named node of the scene graph with an active flag, a parent, children and components.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Vec3.h"

namespace engine {

class Engine;

class SceneObject : public std::enable_shared_from_this<SceneObject> {
public:
    SceneObject(Engine& engine, std::string name) : engine_(&engine), name_(std::move(name)) {}
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    // "/Root/Child/Grandchild"
    std::string path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Activates or deactivates the object; the notifications it causes run before this returns.
    void SetActive(bool active);

    SceneObject* parent() const { return parent_; }
    const std::vector<std::shared_ptr<SceneObject>>& children() const { return children_; }
    // Moves the object under another parent (null: to the scene roots), keeping its place in the scene otherwise.
    void SetParent(SceneObject* parent);
    SceneObject* FindChild(std::string_view name) const;
    Handle<SceneObject> handle() { return Handle<SceneObject>(shared_from_this()); }

    // Keeps a root object (and its children) alive when another scene is loaded.
    void KeepAcrossSceneLoads();
    bool keptAcrossSceneLoads() const { return keptAcrossLoads_; }
    bool IsDestroyed() const { return destroyPending_; }

    template <ComponentType T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = MakeComponent<T>(std::forward<Args>(args)...);
        T& ref = *component;
        Attach(std::move(component), T::kTypeName);
        return ref;
    }
    // For components made elsewhere (the registry): attaches and runs the creation notifications.
    Component& AddComponent(std::shared_ptr<Component> component, std::string_view typeName);

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* cast = dynamic_cast<T*>(c.get()); cast && !c->destroyed_) return cast;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = true) const;
    Component* GetComponent(std::string_view typeName) const;
    const std::vector<std::shared_ptr<Component>>& components() const { return components_; }

    // Local to the parent: `rotation` is the object's own turn (Euler degrees), to which the scene adds its parents'
    // turns when it is drawn.
    Vec3 position, rotation, scale{1, 1, 1};
    // Its turn in the world: its parents' turns and its own, added up.
    Vec3 WorldRotation() const;
    // Sets its own turn so that its turn in the world is `world`, under the parents it has now.
    void SetWorldRotation(Vec3 world);

private:
    friend class Engine;
    void Attach(std::shared_ptr<Component> component, std::string_view typeName);
    void RefreshActive();

    Engine* engine_;
    std::string name_;
    SceneObject* parent_ = nullptr;  // a parent owns its children, so it outlives them
    std::vector<std::shared_ptr<SceneObject>> children_;
    std::vector<std::shared_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool keptAcrossLoads_ = false;
    bool destroyPending_ = false;
};

template <class T>
T* SceneObject::GetComponentInChildren(bool includeInactive) const {
    if (auto* own = GetComponent<T>()) return own;
    for (const auto& child : children_) {
        if (!includeInactive && !child->activeInHierarchy()) continue;
        if (auto* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

}  // namespace engine
