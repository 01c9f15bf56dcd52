#pragma once
// The object pool: copies of object templates handed out and handed back for reuse instead of being made and
// destroyed each time. A copy handed back is only deactivated; the next Create for a template of the same name
// reactivates it at the asked place. Every copy is named after its template ("Bullet engine::SceneObject"), and free
// copies are found by that name, so two templates with the same name share their free copies. The pool forgets every
// copy when a scene has been loaded (after a single load they are gone with the old scene; after an additive one they
// stay where they are, never reused).
//
// Static operations over state each engine keeps; copies are made by the engine's ObjectCopier (ObjectCopier.h).
// A template is a scene object; keep templates under an inactive object so that they do not run themselves: a copy
// takes the template's own active flag. `rotation` is the copy's turn in the world (Euler degrees): under a turned
// parent its own turn is set so that the two add up to it. `position` is set as given: the engine places an object
// only by an offset within its parent's frame.
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vec3.h"
#include "engine/event/Subscription.h"

namespace CorvelTools {

class PoolManager {
public:
    // The fixed second part of every pool key: the qualified name of the scene-object type.
    static constexpr std::string_view kObjectTypeName = "engine::SceneObject";
    static constexpr std::string_view kLostCopyError = "Object not removed properly from pool manager";

    // Hands out a copy of `obj`: the first free one with the template's key, moved to `position` and `rotation`,
    // attached to `parent` (null: the scene root) and activated; else a new copy made there. Returns the copy's
    // component of kind T, null when it has none. Passing copies that were destroyed instead of handed back logs
    // kLostCopyError once and drops them from the pool. Throws std::invalid_argument for a template that is gone and
    // std::logic_error when the engine cannot copy (no ObjectCopier installed).
    template <class T>
    static T* Create(const engine::Handle<engine::SceneObject>& obj, engine::Vec3 position, engine::Vec3 rotation,
                     engine::SceneObject* parent = nullptr) {
        engine::SceneObject& copy = CreateObject(obj, position, rotation, parent);
        if constexpr (std::is_same_v<T, engine::SceneObject>)
            return &copy;
        else
            return copy.GetComponent<T>();
    }
    static engine::SceneObject& CreateObject(const engine::Handle<engine::SceneObject>& obj, engine::Vec3 position,
                                             engine::Vec3 rotation, engine::SceneObject* parent = nullptr);

    // Hands a copy back: deactivates the scene object (or the component's scene object). It stays in the pool as a
    // free copy. Throws std::invalid_argument when the object or component is gone or empty; nothing changes then.
    static void Remove(const engine::Handle<engine::SceneObject>& obj);
    static void Remove(const engine::Handle<engine::Component>& obj);
    // The same after `delay` scaled seconds: at once when the delay is 0 or less, else in the first frame event pass
    // after more than `delay` seconds of scaled time, or earlier once something else has deactivated the object. A
    // hand-back whose object is destroyed meanwhile is dropped silently.
    static void Remove(const engine::Handle<engine::SceneObject>& obj, float delay);
    static void Remove(const engine::Handle<engine::Component>& obj, float delay);

    // The pool key of a template: its name, one space, kObjectTypeName.
    static std::string KeyOf(const engine::SceneObject& obj);
    // Every copy made since the last scene load, in the order made (destroyed ones until a Create passes them).
    static const std::vector<engine::Handle<engine::SceneObject>>& GameObjects(engine::Engine& engine);

private:
    struct Statics {
        std::vector<engine::Handle<engine::SceneObject>> gameObjects;
        std::optional<engine::Subscription> sceneLoaded;
    };
    static Statics& Static(engine::Engine& engine) { return engine.Shared<Statics>(); }
    static engine::SceneObject& ObjectOf(const engine::Handle<engine::SceneObject>& obj);
    static void RemoveLater(engine::Handle<engine::SceneObject> obj, float delay);
};

}  // namespace CorvelTools
