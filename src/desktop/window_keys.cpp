/*
 * Sorts key presses into scale steps, full-screen switches and keys for the game. WindowKeys::take
 * looks up the scancode in held_, its one piece of state, and asks the two chord tests only about
 * presses. A release is answered from held_ alone, whatever modifiers are down by then.
 */
#include "desktop/window_keys.h"

namespace kelda {

namespace {

int scale_step(SDL_Keycode sym, Uint16 mod) {
    if (!(mod & KMOD_CTRL) || (mod & (KMOD_ALT | KMOD_GUI))) return 0;
    if (sym == SDLK_PLUS || sym == SDLK_EQUALS || sym == SDLK_KP_PLUS) return 1;
    if (sym == SDLK_MINUS || sym == SDLK_KP_MINUS) return -1;
    return 0;
}

bool switches_full_screen(SDL_Keycode sym, Uint16 mod) {
    if (mod & (KMOD_CTRL | KMOD_GUI)) return false;
    if (sym == SDLK_F11) return !(mod & KMOD_ALT);
    return (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) && (mod & KMOD_ALT);
}

}  // namespace

WindowKeys::Verdict WindowKeys::take(bool pressed, SDL_Scancode scancode, SDL_Keycode sym, Uint16 mod) {
    // SDL gives every key event a scancode; one without is not followed.
    const size_t code = static_cast<size_t>(scancode);
    if (code == 0 || code >= held_.size()) return {};
    if (!pressed) {
        const bool kept = held_[code];
        held_[code] = false;
        return {kept, 0, false};
    }
    const int step = scale_step(sym, mod);
    if (held_[code]) return {true, step, false};  // a repeat
    const bool toggle = switches_full_screen(sym, mod);
    // A press that is no chord leaves held_ alone, so its release reaches the game too.
    if (!step && !toggle) return {};
    held_[code] = true;
    return {true, step, toggle};
}

}  // namespace kelda
