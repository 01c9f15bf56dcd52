/*
 * Registers RectTransform's five layout fields by name and member pointer, so code working through
 * the registry can reach them without naming the members.
 */
#include "engine/ui/RectTransform.h"

#include "engine/reflect/Registry.h"

namespace engine {

void RectTransform::Register(Registry& registry) {
    registry.Add<RectTransform>()
        .Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("size", &RectTransform::size);
}

}  // namespace engine
