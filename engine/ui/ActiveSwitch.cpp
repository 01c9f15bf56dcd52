/*
 * Forwards each call to the owning scene object and keeps no flag of its own.
 */
#include "engine/ui/ActiveSwitch.h"

#include "engine/core/SceneObject.h"
#include "engine/reflect/Registry.h"

namespace engine {

void ActiveSwitch::SetActive(bool active) { object().SetActive(active); }

// Flips what activeSelf reports, not activeInHierarchy.
void ActiveSwitch::Toggle() { object().SetActive(!object().activeSelf()); }

void ActiveSwitch::Register(Registry& registry) {
    registry.Add<ActiveSwitch>()
        .Operation("SetActive", &ActiveSwitch::SetActive)
        .Operation("Toggle", &ActiveSwitch::Toggle);
}

}  // namespace engine
