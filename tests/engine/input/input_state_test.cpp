/*
 * Checks how queued key, pointer, wheel and text input becomes visible state, which happens only
 * when Latch runs. Each test builds its own InputState, queues events, latches once per pretended
 * frame and reads back what that frame shows. Went-down and went-up answers last for one latch,
 * held state and pointer position persist, and wheel turns and typed text are gone after the next
 * latch. One test also pins the mapping between key names and key codes in both directions.
 */
#include <gtest/gtest.h>

#include "engine/input/InputState.h"

namespace engine {
namespace {

TEST(InputState, APressIsDownForOneFrameThenUp) {
    InputState input;
    input.QueueKeyPress(Key::Escape);
    EXPECT_FALSE(input.KeyHeld("Escape"));  // nothing changes before the input phase

    input.Latch();
    EXPECT_TRUE(input.KeyHeld("Escape"));
    EXPECT_TRUE(input.KeyWentDown("Escape"));
    EXPECT_FALSE(input.KeyWentUp("Escape"));

    // Nothing was queued since the last latch, yet the key goes up: QueueKeyPress stands for a
    // press and its release, and the release shows one frame later.
    input.Latch();
    EXPECT_FALSE(input.KeyHeld("Escape"));
    EXPECT_TRUE(input.KeyWentUp("Escape"));

    input.Latch();
    EXPECT_FALSE(input.KeyWentUp("Escape"));
    EXPECT_FALSE(input.KeyHeld("Return"));
}

TEST(InputState, TwoPressesBetweenFramesAreTwoPresses) {
    InputState input;
    input.QueueKeyPress(Key::A);
    input.QueueKeyPress(Key::A);
    int downs = 0;
    // Down and up each take a frame, so two presses need four latches; six leave room to spare.
    // Merging the presses into one would give a count of 1.
    for (int frame = 0; frame < 6; ++frame) {
        input.Latch();
        downs += input.KeyWentDown("A");
    }
    EXPECT_EQ(downs, 2);
}

TEST(InputState, PointerStaysHeldUntilReleasedAndRepeatsAreNoChange) {
    InputState input;
    input.QueuePointer(true);
    // The repeat must not be saved up as a second change, or the next latch would report
    // pointerWentDown again.
    input.QueuePointer(true);
    input.Latch();
    EXPECT_TRUE(input.pointerWentDown());
    input.Latch();
    EXPECT_TRUE(input.pointerHeld());
    EXPECT_FALSE(input.pointerWentDown());
    input.QueuePointer(false);
    input.Latch();
    EXPECT_TRUE(input.pointerWentUp());
    EXPECT_FALSE(input.pointerHeld());
}

TEST(InputState, KeysGoByCodeAndByName) {
    const struct {
        const char* name;
        Key key;
    } known[] = {{"Escape", Key::Escape}, {"Backspace", Key::Backspace}, {"Return", Key::Return}, {"Space", Key::Space},
                 {"A", Key::A},           {"Z", Key::Z},                 {"0", Key::Digit0},      {"9", Key::Digit9},
                 {"F1", Key::F1},         {"F12", Key::F12}};
    for (const auto& k : known) {
        EXPECT_EQ(KeyFromName(k.name), k.key) << k.name;
        EXPECT_EQ(KeyName(k.key), k.name);
    }
    // Lookup is exact: a different case, a shortened name or a number past F12 gives Unknown, not
    // the nearest key.
    for (const char* name : {"", "escape", "AB", "F13", "Esc"}) EXPECT_EQ(KeyFromName(name), Key::Unknown) << name;
    EXPECT_EQ(KeyName(Key::Unknown), "");
    // Unknown counts towards kKeyCount but has no name, so the list is one shorter.
    EXPECT_EQ(KeyNames().size(), kKeyCount - 1);
    EXPECT_EQ(KeyNames().front(), "Escape");
    EXPECT_EQ(KeyNames().back(), "F12");

    InputState input;
    input.QueueKey(Key::Unknown, true);  // a key the front end could not name reaches nobody
    input.QueueKey(Key::Return, true);
    input.Latch();
    EXPECT_TRUE(input.KeyHeld("Return"));
    EXPECT_FALSE(input.KeyHeld(Key::Unknown));
    EXPECT_FALSE(input.KeyHeld("Nope"));
}

TEST(InputState, PositionWheelAndTypedTextAreLatchedWithTheFrame) {
    InputState input;
    input.QueuePointerPosition(Vec2{10, 20});
    // Wheel turns queued within one frame add up, 1 + 2 = 3, and typed pieces are joined in the
    // order they came.
    input.QueueWheel(Vec2{0, 1});
    input.QueueWheel(Vec2{0, 2});
    input.QueueText("ك");
    input.QueueText("ت");
    EXPECT_TRUE(input.HasPending());
    EXPECT_EQ(input.typedText(), "");
    input.Latch();
    EXPECT_EQ(input.pointerPosition(), (Vec2{10, 20}));
    EXPECT_EQ(input.wheel(), (Vec2{0, 3}));
    EXPECT_EQ(input.typedText(), "كت");
    EXPECT_FALSE(input.HasPending());
    input.Latch();  // turns and text belong to one frame; the position stays
    EXPECT_EQ(input.wheel(), (Vec2{}));
    EXPECT_EQ(input.typedText(), "");
    EXPECT_EQ(input.pointerPosition(), (Vec2{10, 20}));
}

}  // namespace
}  // namespace engine
