#pragma once
// Finds the scene object (and, where the REF names one, the component) that a driver REF names, in the live scene.
// Lookups include inactive objects and skip destroyed ones; "scene order" is depth first from the roots, children in
// order, components in the order they were added.
#include <functional>
#include <string>
#include <string_view>

#include "app/driver/Ref.h"
#include "engine/core/Engine.h"
#include "engine/reflect/ConvertContext.h"
#include "engine/reflect/Registry.h"

namespace app {

struct RefTarget {
    engine::SceneObject* object = nullptr;
    engine::Component* component = nullptr;  // the component the REF's last step named, when it named one
};

class RefResolver {
public:
    RefResolver(engine::Engine& engine, const engine::Registry& registry);

    // False with one line in *error ("no object /Canvas/Play", "3 live Text components: ...").
    bool Resolve(std::string_view text, RefTarget& out, std::string* error) const;
    bool Resolve(const Ref& ref, RefTarget& out, std::string* error) const;

    // For the registry: the objects that reference texts in set values and call arguments name.
    const engine::ObjectResolver& objectResolver() const { return objectResolver_; }

    // The component type of that name, or null with a message naming it.
    const engine::ComponentTypeInfo* Type(std::string_view name, std::string* error) const;

    // Every live object in scene order; `visit` answers false to stop.
    void ForEachObject(const std::function<bool(engine::SceneObject&)>& visit) const;
    // Every live component of the type (derived ones included) in scene order; `visit` answers false to stop.
    void ForEachComponent(const engine::ComponentTypeInfo& type, const std::function<bool(engine::Component&)>& visit) const;

private:
    bool Step(const Ref& ref, const RefStep& step, RefTarget& at, std::string* error) const;
    bool TypeStep(const Ref& ref, const RefStep& step, RefTarget& at, std::string* error) const;
    bool FieldStep(const Ref& ref, const RefStep& step, RefTarget& at, std::string* error) const;
    bool DescendantStep(const Ref& ref, const RefStep& step, RefTarget& at, std::string* error) const;
    // Whether the component's filter field has the filter's value; false with *error set when it cannot be read.
    bool Matches(const engine::Component& component, const RefFilter& filter, std::string* error) const;
    engine::SceneObject* FindPath(const std::vector<std::string>& names) const;

    engine::Engine& engine_;
    const engine::Registry& registry_;
    engine::ObjectResolver objectResolver_;
};

}  // namespace app
