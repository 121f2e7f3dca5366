// Full screen for the SDL backend: the keys that switch between the window and
// SDL's desktop full screen (F11, Alt+Enter), which the window keeps from the
// game like the scale keys, and where the picture lies on a screen: the
// largest whole factor that fits, centred, with black around it. Used by
// SdlBackend, on the event thread.
#pragma once

#include <SDL_keyboard.h>
#include <SDL_scancode.h>

#include <bitset>

namespace kelda {

// The largest factor at which a window_w x window_h window fits wholly in
// the usable area; at least 1. The starting factor's limit and the factor in
// full screen.
int largest_fitting_scale(int usable_w, int usable_h, int window_w, int window_h);

// Where a w x h picture goes in an outer_w x outer_h area: enlarged by
// `factor` (the largest whole one that fits, at least 1) with its top-left
// corner at (x, y), centred with the remainder dropped, never above or left of
// the area's corner.
struct Placement {
    int factor = 1;
    int x = 0, y = 0;
};
Placement centred_placement(int outer_w, int outer_h, int w, int h);

// F11 (Shift allowed) and Alt+Enter (the main or the keypad's Enter) switch.
// A key pressed as a switch is kept until it is released, its repeats (which
// do not switch again) and release included, even if Alt is let go first.
class FullScreenKeys {
public:
    struct Verdict {
        bool kept = false;    // the event does not reach the game
        bool toggle = false;  // switch between the window and full screen
    };
    Verdict take(bool pressed, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod);

private:
    std::bitset<SDL_NUM_SCANCODES> held_;
};

}  // namespace kelda
