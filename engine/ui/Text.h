#pragma once
// A text label: the text (logical order; the renderer shapes it), its font, size, colour, alignment inside the
// rectangle, and whether long lines wrap. Not a pointer target unless told, so labels never steal clicks.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace engine {

class Registry;

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text final : public Component {
public:
    static constexpr std::string_view kTypeName = "Text";

    std::string text;
    std::string font = "NotoSansArabic";
    int fontSize = 48;
    Color color{0, 0, 0, 1};
    TextAlignment alignment = TextAlignment::Center;
    bool wrap = true;
    bool pointerTarget = false;

    static void Register(Registry& registry);
};

}  // namespace engine
