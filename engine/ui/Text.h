#pragma once
// A text label: the text, its font, size, colour, alignment inside the rectangle, and whether long lines wrap. Not a
// pointer target unless told, so labels never steal clicks.
//
// The text contract. `text` is UTF-8 in one of two forms, told apart by engine::FormOf (engine/text/DisplayForm.h):
//   - logical: letters in reading order, as typed; Arabic as base letters (U+0621-U+064A and the rest of the Arabic
//     block). Labels authored in scenes, the keys' letters and the HUD's numbers are logical.
//   - display form: what engine::ShapeArabic makes of logical text for a renderer that draws glyphs left to right as
//     they come: Arabic presentation forms (lam-alef as one ligature), each line in visual order, brackets of
//     right-to-left runs mirrored. The game stores some texts this way (the round's win and lose messages).
// A text without any Arabic letter is taken as logical. A renderer draws both forms alike: display form is
// first turned back into logical text (engine::DisplayToLogical, an exact round trip for what the shaper makes),
// then every text is broken into lines in logical order, and each line is put in visual order (FriBidi) and its runs
// shaped (HarfBuzz), right-to-left lines aligned to the right. Drawing display form as it stands would lose the
// font's own joining and ligatures, and breaking it into lines would put them in the wrong order.
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/ui/Color.h"

namespace engine {

class Registry;

enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public Component {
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
