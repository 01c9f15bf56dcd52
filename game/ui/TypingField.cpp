/*
 * Feeds the keyboard's text and key presses into the TextInput on the same object, and mirrors
 * that input's text to a label. OnStart copies the text once and subscribes to its changes;
 * OnFrame edits only the input, so the label follows through that subscription. Each method looks
 * the TextInput up again and does nothing without one, but only OnStart logs its absence.
 */
#include "game/ui/TypingField.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/input/InputState.h"
#include "engine/reflect/Registry.h"
#include "engine/text/Utf8.h"
#include "engine/ui/PointerDispatcher.h"
#include "engine/ui/TextInput.h"
#include "game/GameServices.h"

namespace game {

namespace {

// What a keyboard's text channel gives, without control characters (a field is one line).
std::string Printable(std::string_view typed) {
    std::string out;
    for (size_t at = 0; at < typed.size();) {
        const engine::utf8::Sequence s = engine::utf8::Read(typed, at);
        // Tabs, line breaks and malformed bytes are dropped and the rest is kept, so "a\tb"
        // becomes "ab".
        if (s.valid && s.codePoint >= 0x20 && s.codePoint != 0x7f) out.append(typed.substr(at, s.length));
        at += s.length;
    }
    return out;
}

}  // namespace

void TypingField::OnStart() {
    engine::TextInput* input = object().GetComponent<engine::TextInput>();
    if (!input) {
        engine().log().Error("TypingField on " + object().path() + ": the object has no TextInput");
        return;
    }
    // The lambda holds its own copy of the label handle, so pointing `label` elsewhere after the
    // start has no effect on it.
    auto show = [label = label](const std::string& text) {
        if (engine::Text* shown = label.Get()) shown->text = text;
    };
    show(input->text());
    changed_ = input->changed.Add(show);
}

void TypingField::OnActivated() {
    if (engine::TextInput* input = object().GetComponent<engine::TextInput>()) input->SetFocused(true);
}

void TypingField::OnFrame() {
    engine::TextInput* input = object().GetComponent<engine::TextInput>();
    const GameServices* services = GameServices::Of(engine());
    if (!input || !input->focused() || !services) return;
    const engine::InputState& keys = services->input();
    const std::string typed = Printable(keys.typedText());
    if (!typed.empty()) input->Type(input->text() + typed);
    // The text is read again after typing, so a Backspace in the same frame removes a character
    // just added.
    if (keys.KeyWentDown(engine::Key::Backspace) && !input->text().empty()) {
        const std::string& text = input->text();
        // Cuts by characters, not bytes: "né" is three bytes but counts 2, so it is cut to 1 and
        // leaves "n". The check for empty text keeps the count from going below zero.
        input->Type(std::string(engine::utf8::CutToCharacters(text, engine::utf8::Count(text) - 1)));
    }
    if (keys.KeyWentDown(engine::Key::Return))
        if (engine::Button* button = submit.Get(); button && services->pointer())
            services->pointer()->Tap(button->object().handle());
}

void TypingField::Register(engine::Registry& registry) {
    registry.Add<TypingField>().Field("label", &TypingField::label).Field("submit", &TypingField::submit);
}

}  // namespace game
