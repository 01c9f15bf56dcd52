/*
 * Turns one frame of keyboard input into taps on the round's on-screen buttons. Typed characters
 * come first, then the digit keys, then Backspace, and all three go through one Presser, which
 * lives for a single Frame call and refuses a button that was already tapped in it or that a
 * finger could not reach. The controller is only read here: the taps go to the pointer dispatcher,
 * and the buttons' own tap handlers change the board.
 */
#include "game/puzzle/KeyboardPlay.h"

#include <algorithm>
#include <array>
#include <vector>

#include "engine/core/SceneObject.h"
#include "engine/text/Utf8.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/puzzle/LevelController.h"

namespace game {

namespace {

using Holders = std::vector<engine::Handle<engine::SceneObject>>;

// The digit keys in the order of the keys they tap: 1 the first key, 0 the tenth.
constexpr std::array<engine::Key, 10> kDigits = {engine::Key::Digit1, engine::Key::Digit2, engine::Key::Digit3,
                                                 engine::Key::Digit4, engine::Key::Digit5, engine::Key::Digit6,
                                                 engine::Key::Digit7, engine::Key::Digit8, engine::Key::Digit9,
                                                 engine::Key::Digit0};

// Gives null when the holder is gone or has no button below it; Presser::Press and the Backspace
// loop both accept that.
engine::Button* ButtonIn(const engine::Handle<engine::SceneObject>& holder) {
    const engine::SceneObject* object = holder.Get();
    return object ? object->GetComponentInChildren<engine::Button>(true) : nullptr;
}

// Whether a finger on the button's middle would land on it.
bool Reachable(const engine::Button& button, const engine::PointerDispatcher& pointer) {
    if (!button.IsInteractable() || !button.object().activeInHierarchy()) return false;
    const engine::Layout& layout = pointer.layout();
    const engine::Rect rect = layout.ScreenRect(button.object());
    const engine::Vec2 middle{rect.x + rect.width / 2, rect.y + rect.height / 2};
    const engine::Vec2 screen = layout.screen();
    // The far edges are exclusive: on a screen 1080 wide, a middle at x = 1080 is outside and one
    // at 1079.5 is inside.
    if (middle.x < 0 || middle.y < 0 || middle.x >= screen.x || middle.y >= screen.y) return false;
    // The topmost hit may be a child of the button, such as its label, so the walk goes up the
    // parents until it meets the button or runs out.
    for (const engine::SceneObject* hit = pointer.HitTest(middle); hit; hit = hit->parent())
        if (hit == &button.object()) return true;
    return false;
}

struct Presser {
    engine::PointerDispatcher& pointer;
    std::vector<const engine::Button*> pressed;  // this frame

    bool Press(engine::Button* button) {
        if (!button || std::find(pressed.begin(), pressed.end(), button) != pressed.end() ||
            !Reachable(*button, pointer))
            return false;
        pressed.push_back(button);
        pointer.Tap(button->object().handle());
        return true;
    }
};

// A refused press does not end the search. If the same letter is typed twice in a frame and keys 2
// and 7 show it, the first takes key 2, and the second is refused there and goes on to key 7.
void TypeLetter(char32_t letter, const Holders& keys, Presser& presser) {
    const std::string shown = engine::utf8::Encode(letter);
    for (const auto& key : keys) {
        engine::Button* button = ButtonIn(key);
        const engine::Text* label = button ? button->object().GetComponentInChildren<engine::Text>(true) : nullptr;
        if (label && label->text == shown && presser.Press(button)) return;
    }
}

}  // namespace

void KeyboardPlay::Frame(const LevelController& controller, const engine::InputState& input,
                         engine::PointerDispatcher& pointer) {
    const bool backspace = input.KeyWentDown(engine::Key::Backspace);
    const bool digit = std::any_of(kDigits.begin(), kDigits.end(), [&](engine::Key k) { return input.KeyWentDown(k); });
    if (input.typedText().empty() && !backspace && !digit) return;
    Presser presser{pointer, {}};
    const std::string& typed = input.typedText();
    for (size_t at = 0; at < typed.size();) {
        const engine::utf8::Sequence s = engine::utf8::Read(typed, at);
        at += s.length;
        // Digits are taken as keys (by position), not as characters a key could show.
        if (s.valid && !(s.codePoint >= U'0' && s.codePoint <= U'9')) TypeLetter(s.codePoint, controller.keyboardCharacters, presser);
    }
    for (size_t i = 0; i < kDigits.size() && i < controller.keyboardCharacters.size(); ++i)
        if (input.KeyWentDown(kDigits[i])) presser.Press(ButtonIn(controller.keyboardCharacters[i]));
    if (backspace) {
        // The last slot holding a letter; its button is shown exactly then.
        for (size_t i = controller.filledCharacters.size(); i-- > 0;) {
            engine::Button* button = ButtonIn(controller.filledCharacters[i]);
            // The search stops at the last visible letter even when Press refuses it, so a covered
            // slot never makes Backspace take an earlier letter instead.
            if (button && button->object().activeInHierarchy()) {
                presser.Press(button);
                break;
            }
        }
    }
}

}  // namespace game
