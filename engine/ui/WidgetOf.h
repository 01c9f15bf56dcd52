#pragma once
// Finds the engine's own widgets on an object by their registered type name rather than by dynamic_cast: the draw
// walk looks at every component of every object in every frame, and a name comparison costs a fraction of a cast.
// Widget types are final in use (nothing derives from them), so the name says exactly what the component is.
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {

// The component as widget type W, or null when it is another type or destroyed.
template <class W>
W* WidgetCast(Component& component) {
    return component.typeName() == W::kTypeName && !component.IsDestroyed() ? static_cast<W*>(&component) : nullptr;
}

// The object's first live widget of type W, or null.
template <class W>
W* WidgetOf(const SceneObject& object) {
    for (const auto& c : object.components())
        if (W* widget = WidgetCast<W>(*c)) return widget;
    return nullptr;
}

}  // namespace engine
