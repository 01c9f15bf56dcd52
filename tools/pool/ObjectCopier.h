#pragma once
// Makes copies of scene objects, as the object pool does with its templates: the copy has the original's name, active
// flag, place, components and children, each component made anew through the registry with every writable field
// copied and every call bound to its binding slots (a button's clicks, an animator's events). A reference that points
// into the original, in a field, as a bound call's target or among its arguments, points at the matching object or
// component of the copy; one that points elsewhere keeps pointing there. The copy's creation notifications run after
// all its fields and bindings are set.
//
// What cannot be copied is left out with one log line naming the original and what is missing: a component of a type
// the registry cannot make, and a bound call whose target or argument is gone or has no counterpart in the copy.
// Handlers added in code at run time (Button::clicked) belong to whoever added them and do not come along.
//
// The application installs one per engine (app/runtime does, with its registry); the registry must outlive it.
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"

namespace CorvelTools {

class ObjectCopier {
public:
    // Copies of `engine`'s objects are made through `registry` from now on.
    static void Install(engine::Engine& engine, const engine::Registry& registry);
    // Null while none is installed.
    static const engine::Registry* InstalledRegistry(const engine::Engine& engine);

    // A copy of `original` attached to `parent` (null: a scene root). Null with one line in *error when the engine has
    // no copier installed.
    static engine::SceneObject* Copy(const engine::SceneObject& original, engine::SceneObject* parent,
                                     std::string* error);
};

}  // namespace CorvelTools
