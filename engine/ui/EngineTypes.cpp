/*
 * Runs each widget class's own Register on the one registry passed in. The fields and operations
 * are described in those classes, so this list changes only when a component type is added or
 * removed, not when its members change.
 */
#include "engine/ui/EngineTypes.h"

#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RowLayout.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextInput.h"

namespace engine {

void RegisterEngineTypes(Registry& registry) {
    Canvas::Register(registry);
    RectTransform::Register(registry);
    CanvasGroup::Register(registry);
    Image::Register(registry);
    Text::Register(registry);
    Button::Register(registry);
    TextInput::Register(registry);
    ActiveSwitch::Register(registry);
    RowLayout::Register(registry);
}

}  // namespace engine
