/*
 * Works out a picture's whole-number enlargement and centred position, and remembers by scancode
 * which switch keys are down so their later events are withheld too.
 */
#include "desktop/sdl_full_screen.h"

#include <algorithm>

namespace kelda {

int largest_fitting_scale(int usable_w, int usable_h, int window_w, int window_h) {
    return std::max(1, std::min(usable_w / window_w, usable_h / window_h));
}

Placement centred_placement(int outer_w, int outer_h, int w, int h) {
    Placement p;
    p.factor = largest_fitting_scale(outer_w, outer_h, w, h);
    // A 640 x 480 picture in 1920 x 1080 gets factor min(3, 2) = 2 and lands at (320, 60); an
    // oversized one would go negative without the 0.
    p.x = std::max(0, (outer_w - w * p.factor) / 2);
    p.y = std::max(0, (outer_h - h * p.factor) / 2);
    return p;
}

FullScreenKeys::Verdict FullScreenKeys::take(bool pressed, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
    // Unknown and out-of-range scancodes become 0 and pass through, keeping held_ indexed within
    // bounds.
    const size_t code = static_cast<size_t>(scancode) < held_.size() ? static_cast<size_t>(scancode) : 0;
    if (!code) return {};
    if (!pressed) {
        const bool kept = held_[code];
        held_[code] = false;
        return {kept, false};
    }
    if (held_[code]) return {true, false};  // a repeat
    const bool others = mod & (KMOD_CTRL | KMOD_GUI);
    const bool f11 = sym == SDLK_F11 && !others && !(mod & KMOD_ALT);
    const bool alt_enter = (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT) && !others;
    if (!f11 && !alt_enter) return {};
    held_[code] = true;
    return {true, true};
}

}  // namespace kelda
