/*
 * Passes typed text through the interactability check and the character limit into SetText, which
 * stores and announces a change; code that calls SetText directly skips both.
 */
#include "engine/ui/TextInput.h"

#include "engine/reflect/Registry.h"
#include "engine/text/Utf8.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

void TextInput::SetText(std::string value) {
    if (value == text_) return;
    // Stored before raising, so a listener that calls text() reads the new value.
    text_ = std::move(value);
    changed.Raise(text_);
}

bool TextInput::Type(std::string value) {
    if (!interactable || !IsActiveAndEnabled() || !CanvasGroup::AllowsInteraction(object())) return false;
    // The limit counts characters, not bytes, so the kept prefix may hold more bytes than the
    // limit's number.
    if (characterLimit > 0) value.resize(utf8::CutToCharacters(value, static_cast<size_t>(characterLimit)).size());
    SetText(std::move(value));
    return true;
}

void TextInput::OnPointerClick(const PointerClick&) {
    if (interactable && CanvasGroup::AllowsInteraction(object())) focused_ = true;
}

void TextInput::Register(Registry& registry) {
    registry.Add<TextInput>()
        .Property("text", &TextInput::text, &TextInput::SetText)
        .Field("interactable", &TextInput::interactable)
        .Field("characterLimit", &TextInput::characterLimit)
        .Property("focused", &TextInput::focused, &TextInput::SetFocused)
        .Operation("Type", &TextInput::Type);
}

}  // namespace engine
