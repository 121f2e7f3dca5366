// The keys that the window keeps from the game: Ctrl+Plus (also Ctrl+= and
// the keypad's plus) steps the scale up and Ctrl+Minus (the keypad's too)
// down; F11 (Shift allowed) and Alt+Enter (the main or the keypad's Enter)
// switch between the window and SDL's desktop full screen. A key pressed as
// one of these is kept until it is released, its repeats and release
// included, even if Ctrl or Alt is let go first. A repeat steps the scale
// again while its chord still holds; it never switches again. Used by
// SdlBackend, on the event thread.
#pragma once

#include <SDL_keyboard.h>
#include <SDL_scancode.h>

#include <bitset>

namespace kelda {

class WindowKeys {
public:
    struct Verdict {
        bool kept = false;    // the event does not reach the game
        int step = 0;         // the scale: +1, -1 or 0
        bool toggle = false;  // switch between the window and full screen
    };
    Verdict take(bool pressed, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod);

private:
    std::bitset<SDL_NUM_SCANCODES> held_;  // the keys pressed as one of these, until released
};

}  // namespace kelda
