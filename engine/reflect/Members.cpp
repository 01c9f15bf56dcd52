/*
 * Runs a bound operation on its target component, or on the engine when the operation is static,
 * and puts the binding's label before any error.
 */
#include "engine/reflect/Members.h"

#include "engine/core/Component.h"

namespace engine {

bool BoundCall::Run(Engine& engine, std::string* error) const {
    void* self = static_cast<void*>(&engine);
    if (!isStatic) {
        Component* live = target.Get();
        if (!live || live->IsDestroyed()) {
            if (error) *error = label + ": the target is gone";
            return false;
        }
        // `live` must stay a Component* here, since the erased call expects that type behind the
        // void*.
        self = static_cast<void*>(live);
    }
    std::string message;
    if (call(self, nullptr, &message)) return true;
    if (error) *error = label + ": " + message;
    return false;
}

}  // namespace engine
