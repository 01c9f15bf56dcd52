#include "engine/core/SceneObject.h"

#include <algorithm>

#include "engine/core/Engine.h"

namespace engine {

std::string SceneObject::path() const {
    std::string out = parent_ ? parent_->path() : std::string();
    out += '/';
    out += name_;
    return out;
}

void SceneObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    RefreshActive();
}

void SceneObject::RefreshActive() {
    const bool now = activeSelf_ && (!parent_ || parent_->activeInHierarchy_);
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    // The whole subtree in one pass, so its components hear of the settling after all of them have changed.
    const Engine::ActivationPass pass(*engine_);
    // Indexes, not iterators: a notification may add components or children.
    for (size_t i = 0; i < components_.size(); ++i) {
        std::shared_ptr<Component> keep = components_[i];
        engine_->RefreshComponent(*keep);
    }
    // A snapshot: a child may move itself elsewhere from a notification, which must not make us skip a sibling.
    // A child that has left us by the time its turn comes follows its new parent instead.
    const std::vector<std::shared_ptr<SceneObject>> children = children_;
    for (const auto& child : children)
        if (child->parent_ == this) child->RefreshActive();
}

void SceneObject::SetParent(SceneObject* parent) {
    if (parent == parent_ || parent == this) return;
    for (SceneObject* up = parent; up; up = up->parent_)
        if (up == this) return;  // would make a cycle
    std::shared_ptr<SceneObject> self = shared_from_this();
    auto& from = parent_ ? parent_->children_ : engine_->roots_;
    std::erase(from, self);
    parent_ = parent;
    (parent ? parent->children_ : engine_->roots_).push_back(self);
    RefreshActive();
}

Vec3 SceneObject::WorldRotation() const {
    Vec3 turn = rotation;
    for (const SceneObject* up = parent_; up; up = up->parent_) {
        turn.x += up->rotation.x;
        turn.y += up->rotation.y;
        turn.z += up->rotation.z;
    }
    return turn;
}

void SceneObject::SetWorldRotation(Vec3 world) {
    const Vec3 parents = parent_ ? parent_->WorldRotation() : Vec3{};
    rotation = {world.x - parents.x, world.y - parents.y, world.z - parents.z};
}

SceneObject* SceneObject::FindChild(std::string_view name) const {
    for (const auto& child : children_)
        if (child->name_ == name) return child.get();
    return nullptr;
}

void SceneObject::KeepAcrossSceneLoads() {
    // Only whole trees survive a load; a child goes with its root.
    SceneObject* root = this;
    while (root->parent_) root = root->parent_;
    root->keptAcrossLoads_ = true;
}

Component* SceneObject::GetComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (c->typeName() == typeName && !c->destroyed_) return c.get();
    return nullptr;
}

Component& SceneObject::AddComponent(std::shared_ptr<Component> component, std::string_view typeName) {
    Component& ref = *component;
    Attach(std::move(component), typeName);
    return ref;
}

void SceneObject::Attach(std::shared_ptr<Component> component, std::string_view typeName) {
    component->object_ = this;
    component->typeName_ = typeName;
    Component& ref = *component;
    components_.push_back(std::move(component));
    engine_->NotifyAttached(ref);
}

}  // namespace engine
