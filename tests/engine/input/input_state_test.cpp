#include <gtest/gtest.h>

#include "engine/input/InputState.h"

namespace engine {
namespace {

TEST(InputState, APressIsDownForOneFrameThenUp) {
    InputState input;
    input.QueueKeyPress("Escape");
    EXPECT_FALSE(input.KeyHeld("Escape"));  // nothing changes before the input phase

    input.Latch();
    EXPECT_TRUE(input.KeyHeld("Escape"));
    EXPECT_TRUE(input.KeyWentDown("Escape"));
    EXPECT_FALSE(input.KeyWentUp("Escape"));

    input.Latch();
    EXPECT_FALSE(input.KeyHeld("Escape"));
    EXPECT_TRUE(input.KeyWentUp("Escape"));

    input.Latch();
    EXPECT_FALSE(input.KeyWentUp("Escape"));
    EXPECT_FALSE(input.KeyHeld("Return"));
}

TEST(InputState, TwoPressesBetweenFramesAreTwoPresses) {
    InputState input;
    input.QueueKeyPress("A");
    input.QueueKeyPress("A");
    int downs = 0;
    for (int frame = 0; frame < 6; ++frame) {
        input.Latch();
        downs += input.KeyWentDown("A");
    }
    EXPECT_EQ(downs, 2);
}

TEST(InputState, PointerStaysHeldUntilReleasedAndRepeatsAreNoChange) {
    InputState input;
    input.QueuePointer(true);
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

TEST(InputState, KnowsTheKeyNames) {
    for (const char* name : {"Escape", "Backspace", "Return", "Space", "A", "Z", "0", "9", "F12"})
        EXPECT_TRUE(InputState::IsKeyName(name)) << name;
    for (const char* name : {"", "escape", "AB", "F13", "Esc"}) EXPECT_FALSE(InputState::IsKeyName(name)) << name;
}

}  // namespace
}  // namespace engine
