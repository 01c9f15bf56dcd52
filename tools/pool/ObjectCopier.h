#pragma once
// Makes copies of scene objects, as the object pool does with its templates: the copy has the original's name, active
// flag, place, components and children, each component made anew through the registry with every writable field
// copied. A reference field that points into the original points at the matching object of the copy; one that
// points elsewhere keeps pointing there. The copy's creation notifications run after all its fields are set.
//
// What the registry does not know is not copied: a component of an unregistered type is left out (with one log line
// naming it), and neither bound calls (a button's scene bindings) nor handlers added at run time come along.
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
