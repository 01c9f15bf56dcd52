#pragma once
// A round played from a physical keyboard, for players at a desktop: each frame it reads the keys and the characters
// typed (the text-input channel, so any Arabic layout or input method works) and taps the round's keys and slots the
// way the player's finger would:
//   - a typed letter taps the first key, in keyboard order, that shows it and is interactable;
//   - the digit keys 1-9 and 0 tap the ten keys by position (for players without an Arabic layout);
//   - Backspace taps the last filled slot, which takes its letter back.
// A key or slot is tapped only where a finger could reach it: on the screen and not covered by a panel (the tutorial,
// the win or lose panel), so typing never presses what the player cannot see. Several presses in one frame take
// different keys (two of the same letter take two keys showing it).
#include "engine/input/InputState.h"
#include "engine/ui/PointerDispatcher.h"

namespace game {

class LevelController;

class KeyboardPlay {
public:
    static void Frame(const LevelController& controller, const engine::InputState& input,
                      engine::PointerDispatcher& pointer);
};

}  // namespace game
