// SDL's events as the game's input: keys by place (digits) or by meaning (Escape is the back key), typed text,
// the pointer without the mouse events SDL makes from touches, one finger only, and the window's focus, minimise and
// restore told once each. The window is on SDL's dummy video driver, asked for by name.
#include "engine/backend/sdl/SdlInput.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using engine::InputEvent;
using engine::Key;
using Kind = InputEvent::Kind;

struct SdlInputTest : testing::Test {
    SdlInputTest() {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        std::string error;
        engine::sdl::WindowOptions options;
        options.width = 360;
        options.height = 640;
        window = engine::sdl::SdlWindow::Open(options, nullptr, &error);
        EXPECT_TRUE(window) << error;
        if (window) input.emplace(*window);
    }
    ~SdlInputTest() override {
        input.reset();
        window.reset();
        SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    }

    // What the event becomes, or nothing.
    std::optional<InputEvent> Translate(const SDL_Event& sdl) {
        InputEvent event;
        if (!input->Translate(sdl, event)) return std::nullopt;
        return event;
    }

    std::unique_ptr<engine::sdl::SdlWindow> window;
    std::optional<engine::sdl::SdlInput> input;
};

SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = scancode;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

SDL_Event WindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = id;
    return e;
}

SDL_Event Mouse(Uint32 type, Uint8 button, Uint32 which, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

TEST_F(SdlInputTest, KeysGoByPlaceForDigitsAndByMeaningForTheRest) {
    ASSERT_TRUE(input);
    struct Case {
        const char* what;
        SDL_Scancode scancode;
        SDL_Keycode sym;
        Key expected;
    };
    const Case cases[] = {
        {"Escape is the back key", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, Key::Escape},
        {"so is the Android back key", SDL_SCANCODE_AC_BACK, SDLK_AC_BACK, Key::Escape},
        {"Backspace", SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE, Key::Backspace},
        // An Arabic layout types ١ on the number row; the key is still the first digit.
        {"the number row under an Arabic layout", SDL_SCANCODE_1, 0x661, Key::Digit1},
        {"the tenth key", SDL_SCANCODE_0, SDLK_0, Key::Digit0},
        {"the keypad", SDL_SCANCODE_KP_7, SDLK_KP_7, Key::Digit7},
        {"a letter by what the layout says", SDL_SCANCODE_A, SDLK_q, Key::Q},
        {"F11", SDL_SCANCODE_F11, SDLK_F11, Key::F11},
    };
    for (const Case& c : cases) {
        for (const Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
            const std::optional<InputEvent> event = Translate(KeyEvent(type, c.scancode, c.sym));
            ASSERT_TRUE(event) << c.what;
            EXPECT_EQ(event->kind, type == SDL_KEYDOWN ? Kind::KeyDown : Kind::KeyUp) << c.what;
            EXPECT_EQ(event->key, c.expected) << c.what;
        }
    }
    // A held key repeating is one press, and a key the game has no name for is nothing.
    EXPECT_FALSE(Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_1, SDLK_1, 1)));
    EXPECT_FALSE(Translate(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_VOLUMEUP, SDLK_VOLUMEUP)));
}

TEST_F(SdlInputTest, TypedTextArrivesAsItsCharacters) {
    ASSERT_TRUE(input);
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    const std::string qaf = "ق";
    qaf.copy(e.text.text, qaf.size());
    const std::optional<InputEvent> event = Translate(e);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, Kind::Text);
    EXPECT_EQ(event->text, qaf);
}

TEST_F(SdlInputTest, TheLeftButtonAndOneFingerAreThePointer) {
    ASSERT_TRUE(input);
    const std::optional<InputEvent> down = Translate(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 0, 100, 200));
    ASSERT_TRUE(down);
    EXPECT_EQ(down->kind, Kind::PointerDown);
    EXPECT_FLOAT_EQ(down->position.x, 100);
    EXPECT_FLOAT_EQ(down->position.y, 200);
    EXPECT_FALSE(Translate(Mouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 0, 100, 200)));
    // SDL's copy of a touch as a mouse event would press twice.
    EXPECT_FALSE(Translate(Mouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID, 100, 200)));

    const std::optional<InputEvent> touch = Translate(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f));
    ASSERT_TRUE(touch);
    EXPECT_EQ(touch->kind, Kind::PointerDown);
    EXPECT_FLOAT_EQ(touch->position.x, 180);
    EXPECT_FLOAT_EQ(touch->position.y, 160);
    EXPECT_FALSE(Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)));  // a second finger
    EXPECT_FALSE(Translate(Finger(SDL_FINGERUP, 8, 0.1f, 0.1f)));
    const std::optional<InputEvent> up = Translate(Finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
    ASSERT_TRUE(up);
    EXPECT_EQ(up->kind, Kind::PointerUp);
    EXPECT_TRUE(Translate(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f)));  // the first is up: the next finger is the pointer
}

TEST_F(SdlInputTest, WindowEventsAreFocusPauseAndQuitToldOnceEach) {
    ASSERT_TRUE(input);
    std::vector<Kind> kinds;
    for (const SDL_WindowEventID id :
         {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_EXPOSED,
          SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_FOCUS_GAINED}) {
        if (id == SDL_WINDOWEVENT_EXPOSED) {
            EXPECT_TRUE(input->minimised());
        }
        if (const std::optional<InputEvent> event = Translate(WindowEvent(id))) kinds.push_back(event->kind);
    }
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::FocusLost, Kind::Minimised, Kind::Restored, Kind::FocusGained}));
    EXPECT_FALSE(input->minimised());
    EXPECT_TRUE(input->TakeExposed());  // the restored window is drawn again
    EXPECT_FALSE(input->TakeExposed());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    const std::optional<InputEvent> event = Translate(quit);
    ASSERT_TRUE(event);
    EXPECT_EQ(event->kind, Kind::QuitRequested);
}

}  // namespace
