#pragma once
// Shapes the text of its own label for display, once, and can put back the text it replaced. Fix() keeps the label's
// text in originalText and writes its display form (joined letters in visual order, without harakat, with
// Arabic-Indic digits) instead; Revert() writes originalText back. textFixed says where it stands: 0 never shaped,
// 1 shaped, -1 put back. Both are saved with the layout, so a text shaped while authoring ships shaped.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/Component.h"

namespace engine {
class Registry;
}

namespace game {

class ArabicTextFixer : public engine::Component {
public:
    static constexpr std::string_view kTypeName = "ArabicTextFixer";
    static constexpr int32_t kShaped = 1;
    static constexpr int32_t kReverted = -1;

    int32_t textFixed = 0;
    std::string originalText;

    // Does nothing while the text is shaped, so a text is never shaped twice.
    void Fix();
    // Does nothing unless the text is shaped.
    void Revert();

    static void Register(engine::Registry& registry);
};

}  // namespace game
