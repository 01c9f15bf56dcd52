/*
 * Gives the registry the alignment names and the label's fields, each field tied to a member
 * pointer, with the enum registered ahead of the type whose field uses it.
 */
#include "engine/ui/Text.h"

#include "engine/reflect/Registry.h"

namespace engine {

void Text::Register(Registry& registry) {
    using A = TextAlignment;
    // Each name is paired with its enumerator by hand, so reordering the enum changes nothing
    // here, but a new alignment needs its own entry.
    registry.Enum<TextAlignment>("TextAlignment", {{"TopLeft", A::TopLeft},
                                                   {"Top", A::Top},
                                                   {"TopRight", A::TopRight},
                                                   {"Left", A::Left},
                                                   {"Center", A::Center},
                                                   {"Right", A::Right},
                                                   {"BottomLeft", A::BottomLeft},
                                                   {"Bottom", A::Bottom},
                                                   {"BottomRight", A::BottomRight}});
    registry.Add<Text>()
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("color", &Text::color)
        .Field("alignment", &Text::alignment)
        .Field("wrap", &Text::wrap)
        .Field("pointerTarget", &Text::pointerTarget);
}

}  // namespace engine
