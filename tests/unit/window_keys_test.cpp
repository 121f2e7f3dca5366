// The keys that the window keeps from the game: the scale's steps and the
// switch to full screen, each event of a sequence with what it does.
#include "desktop/window_keys.h"

#include <gtest/gtest.h>

#include <vector>

namespace kelda {
namespace {

// What a key event does depends on the events before it, so each case plays a whole sequence. A
// press that the window takes stays its own until that key's release: repeats and the release are
// kept from the game even if the modifiers have changed meanwhile. A press that went to the game
// has its release go there too.
TEST(WindowKeys, ScaleAndFullScreenKeysAreKeptFromTheGame) {
    constexpr Uint16 ctrl = KMOD_LCTRL, shift_ctrl = KMOD_LCTRL | KMOD_LSHIFT;
    struct Step {
        // A held key repeats as further presses with no release between them; that is how the
        // table tells a repeat from a fresh press.
        bool pressed;
        SDL_Scancode code;
        // The typed symbol counts as well as the place: SDLK_PLUS on the right bracket's key steps
        // the scale up.
        SDL_Keycode sym;
        // The modifiers at the moment of this event, which may differ from those at the press.
        // Shift is allowed beside Ctrl or F11, while Alt or the GUI key beside Ctrl leaves the
        // chord to the game.
        Uint16 mod;
        // True when the game must not see the event, which includes events that do nothing else,
        // such as a release.
        bool kept;
        // 1 for larger, -1 for smaller, 0 for no change. Repeats step again while Ctrl is down:
        // minus held gives -1, -1, then 0 once Ctrl is let go, though the event is still kept.
        int step;
        // True on the first press alone. Unlike a step it does not repeat, or a held F11 would
        // flip the window back and forth.
        bool toggle;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The last events of a case often matter most. After F11 is released, a second release is no
    // longer kept, which shows that the first one cleared the memory of the key.
    const Case cases[] = {
        {"ctrl+equals steps up; its release is kept",
         {{true, SDL_SCANCODE_EQUALS, SDLK_EQUALS, ctrl, true, 1, false},
          {false, SDL_SCANCODE_EQUALS, SDLK_EQUALS, ctrl, true, 0, false}}},
        {"ctrl+shift+equals (plus) and the keypad's plus",
         {{true, SDL_SCANCODE_EQUALS, SDLK_EQUALS, shift_ctrl, true, 1, false},
          {true, SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS, ctrl, true, 1, false},
          {true, SDL_SCANCODE_RIGHTBRACKET, SDLK_PLUS, KMOD_RCTRL, true, 1, false}}},
        {"ctrl+minus steps down, the keypad's too",
         {{true, SDL_SCANCODE_MINUS, SDLK_MINUS, ctrl, true, -1, false},
          {true, SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS, KMOD_RCTRL, true, -1, false}}},
        {"the scale's repeats step again; the release after ctrl is let go is still kept",
         {{true, SDL_SCANCODE_MINUS, SDLK_MINUS, ctrl, true, -1, false},
          {true, SDL_SCANCODE_MINUS, SDLK_MINUS, ctrl, true, -1, false},
          {false, SDL_SCANCODE_LCTRL, SDLK_LCTRL, 0, false, 0, false},
          {true, SDL_SCANCODE_MINUS, SDLK_MINUS, 0, true, 0, false},
          {false, SDL_SCANCODE_MINUS, SDLK_MINUS, 0, true, 0, false},
          {true, SDL_SCANCODE_MINUS, SDLK_MINUS, 0, false, 0, false},  // a fresh press, now without ctrl
          {false, SDL_SCANCODE_MINUS, SDLK_MINUS, 0, false, 0, false}}},
        {"F11 switches; its release is kept",
         {{true, SDL_SCANCODE_F11, SDLK_F11, 0, true, 0, true}, {false, SDL_SCANCODE_F11, SDLK_F11, 0, true, 0, false}}},
        {"F11 held: the repeats are kept and do not switch again",
         {{true, SDL_SCANCODE_F11, SDLK_F11, 0, true, 0, true},
          {true, SDL_SCANCODE_F11, SDLK_F11, 0, true, 0, false},
          {true, SDL_SCANCODE_F11, SDLK_F11, 0, true, 0, false},
          {false, SDL_SCANCODE_F11, SDLK_F11, 0, true, 0, false},
          {true, SDL_SCANCODE_F11, SDLK_F11, KMOD_LSHIFT, true, 0, true},  // pressed afresh, Shift allowed
          {false, SDL_SCANCODE_F11, SDLK_F11, 0, true, 0, false}}},
        {"Alt+Enter and Alt+keypad Enter switch; the release after Alt is let go is still kept",
         {{true, SDL_SCANCODE_LALT, SDLK_LALT, KMOD_LALT, false, 0, false},
          {true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true, 0, true},
          {false, SDL_SCANCODE_LALT, SDLK_LALT, 0, false, 0, false},
          {false, SDL_SCANCODE_RETURN, SDLK_RETURN, 0, true, 0, false},
          {true, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, true, 0, true},
          {false, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER, KMOD_RALT, true, 0, false}}},
        {"a key held as a switch: Ctrl added to its repeats does not step the scale",
         {{true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, true, 0, true},
          {true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT | KMOD_LCTRL, true, 0, false},
          {false, SDL_SCANCODE_RETURN, SDLK_RETURN, 0, true, 0, false}}},
        {"a step and a switch held at once are each let go by their own release",
         {{true, SDL_SCANCODE_EQUALS, SDLK_EQUALS, ctrl, true, 1, false},
          {true, SDL_SCANCODE_F11, SDLK_F11, 0, true, 0, true},
          {false, SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0, true, 0, false},
          {true, SDL_SCANCODE_F11, SDLK_F11, 0, true, 0, false},
          {false, SDL_SCANCODE_F11, SDLK_F11, 0, true, 0, false},
          {false, SDL_SCANCODE_F11, SDLK_F11, 0, false, 0, false}}},
        {"other keys and other chords reach the game",
         {{true, SDL_SCANCODE_LCTRL, SDLK_LCTRL, ctrl, false, 0, false},
          {true, SDL_SCANCODE_EQUALS, SDLK_EQUALS, 0, false, 0, false},
          {false, SDL_SCANCODE_EQUALS, SDLK_EQUALS, ctrl, false, 0, false},  // pressed without ctrl
          {true, SDL_SCANCODE_LEFT, SDLK_LEFT, ctrl, false, 0, false},
          {true, SDL_SCANCODE_S, SDLK_s, ctrl, false, 0, false},
          {true, SDL_SCANCODE_EQUALS, SDLK_EQUALS, KMOD_LCTRL | KMOD_LALT, false, 0, false},
          {true, SDL_SCANCODE_MINUS, SDLK_MINUS, KMOD_LCTRL | KMOD_LGUI, false, 0, false},
          {true, SDL_SCANCODE_RETURN, SDLK_RETURN, 0, false, 0, false},
          {false, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT, false, 0, false},  // pressed without Alt
          {true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LALT | KMOD_LCTRL, false, 0, false},
          {true, SDL_SCANCODE_F11, SDLK_F11, KMOD_LCTRL, false, 0, false},
          {true, SDL_SCANCODE_F11, SDLK_F11, KMOD_LALT, false, 0, false},
          {true, SDL_SCANCODE_F10, SDLK_F10, 0, false, 0, false},
          {true, SDL_SCANCODE_F, SDLK_f, 0, false, 0, false},
          {true, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_LGUI | KMOD_LALT, false, 0, false}}},
    };
    for (const Case& c : cases) {
        // A new object for each case, because some sequences end with keys still down. A minus
        // left held by one case would otherwise be taken for a repeat in the next.
        WindowKeys keys;
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            // Called once for each event and in order, since the call also updates which keys are
            // held.
            const WindowKeys::Verdict v = keys.take(s.pressed, s.code, s.sym, s.mod);
            // The three answers are checked apart, so a failure tells which one is wrong; the
            // event number in the message counts from 0.
            EXPECT_EQ(v.kept, s.kept) << c.name << ", event " << i;
            EXPECT_EQ(v.step, s.step) << c.name << ", event " << i;
            EXPECT_EQ(v.toggle, s.toggle) << c.name << ", event " << i;
        }
    }
}

}  // namespace
}  // namespace kelda
