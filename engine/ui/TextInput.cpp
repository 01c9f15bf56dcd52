#include "engine/ui/TextInput.h"

#include "engine/reflect/Registry.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {
// Keeps the first `limit` characters of a UTF-8 text, cutting only between whole characters.
void CutToCharacters(std::string& text, size_t limit) {
    size_t count = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (count++ == limit) {
            text.resize(i);
            return;
        }
    }
}
}  // namespace

void TextInput::SetText(std::string value) {
    if (value == text_) return;
    text_ = std::move(value);
    changed.Raise(text_);
}

bool TextInput::Type(std::string value) {
    if (!interactable || !IsActiveAndEnabled() || !CanvasGroup::AllowsInteraction(object())) return false;
    if (characterLimit > 0) CutToCharacters(value, static_cast<size_t>(characterLimit));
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
