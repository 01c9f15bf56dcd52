#pragma once
// A one-line text field the player types into. Setting the text (typing, or code) raises `changed` when the text
// differs; typing respects the interactable flag (its own and its canvas groups') and the character limit (in
// characters, 0 for none).
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/ui/ClickReceiver.h"

namespace engine {

class Registry;

class TextInput : public Component, public ClickReceiver {
public:
    static constexpr std::string_view kTypeName = "TextInput";

    bool interactable = true;
    int characterLimit = 0;
    Event<const std::string&> changed;

    const std::string& text() const { return text_; }
    void SetText(std::string value);
    // What a player typing does: replaces the text, cut to the limit; false (and no change) when not interactable.
    bool Type(std::string value);

    bool focused() const { return focused_; }
    void SetFocused(bool focused) { focused_ = focused; }
    // A click focuses the field, so a keyboard types into it.
    void OnPointerClick(const PointerClick& click) override;

    static void Register(Registry& registry);

private:
    std::string text_;
    bool focused_ = false;
};

}  // namespace engine
