/*
 * Registers the sort order alone; the reference size is a compile-time constant.
 */
#include "engine/ui/Canvas.h"

#include "engine/reflect/Registry.h"

namespace engine {

void Canvas::Register(Registry& registry) { registry.Add<Canvas>().Field("sortOrder", &Canvas::sortOrder); }

}  // namespace engine
