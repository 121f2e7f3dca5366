// The page's keys: a browser key event gives the game the very code that the
// same key gives on the desktop, and the page keeps from the browser only the
// keys that would scroll or search while leaving its shortcuts alone.
#include "desktop/keys.h"
#include "web/web_keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace kelda {
namespace {

// Each row describes one key twice, as SDL reports it and as a browser does, with the one code
// that both sides must give. The rows with Shift or another layout pin down which input decides: a
// Latin letter that is typed wins over the key's place, and the place wins over any other
// character.
TEST(WebKeys, ABrowserKeyGivesTheCodeThatTheSameKeyGivesOnTheDesktop) {
    struct Case {
        const char* what;
        // What the layout types. In the AZERTY row it is a while the scancode stays Q, and the
        // expected 65 follows the letter.
        SDL_Keycode sym;
        // The key's place on the board, which decides when no Latin letter is typed: 0x044B in the
        // place of S expects 83, and & in the place of 1 expects 49.
        SDL_Scancode scancode;
        // This alone tells the keypad from the main keys: Digit0 and Numpad0 both type "0", yet
        // expect 48 and 96.
        const char* code;  // KeyboardEvent.code
        // The typed text in UTF-8, or the key's name. Shift changes it, from ";" to ":" for
        // instance, without changing the expected code.
        const char* key;   // KeyboardEvent.key
        // Both Enter keys share 13, and 0 means that the key has no code.
        int vk;
    } cases[] = {
        {"left arrow", SDLK_LEFT, SDL_SCANCODE_LEFT, "ArrowLeft", "ArrowLeft", 37},
        {"right arrow", SDLK_RIGHT, SDL_SCANCODE_RIGHT, "ArrowRight", "ArrowRight", 39},
        {"up arrow", SDLK_UP, SDL_SCANCODE_UP, "ArrowUp", "ArrowUp", 38},
        {"P", SDLK_p, SDL_SCANCODE_P, "KeyP", "p", 80},
        {"S", SDLK_s, SDL_SCANCODE_S, "KeyS", "s", 83},
        {"S with Shift", SDLK_s, SDL_SCANCODE_S, "KeyS", "S", 83},
        {"a Cyrillic letter in the place of S", 0x044B, SDL_SCANCODE_S, "KeyS", "\xD1\x8B", 83},
        {"A typed in the place of Q (AZERTY)", SDLK_a, SDL_SCANCODE_Q, "KeyQ", "a", 65},
        {"digit 0", SDLK_0, SDL_SCANCODE_0, "Digit0", "0", 48},
        {"digit 1 with Shift (US)", SDLK_1, SDL_SCANCODE_1, "Digit1", "!", 49},
        {"digit 1 typing & (AZERTY)", SDLK_AMPERSAND, SDL_SCANCODE_1, "Digit1", "&", 49},
        {"space", SDLK_SPACE, SDL_SCANCODE_SPACE, "Space", " ", 32},
        {"return", SDLK_RETURN, SDL_SCANCODE_RETURN, "Enter", "Enter", 13},
        {"keypad enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, "NumpadEnter", "Enter", 13},
        {"escape", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, "Escape", "Escape", 27},
        {"tab", SDLK_TAB, SDL_SCANCODE_TAB, "Tab", "Tab", 9},
        {"backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, "Backspace", "Backspace", 8},
        {"delete", SDLK_DELETE, SDL_SCANCODE_DELETE, "Delete", "Delete", 46},
        {"F1", SDLK_F1, SDL_SCANCODE_F1, "F1", "F1", 112},
        {"F5", SDLK_F5, SDL_SCANCODE_F5, "F5", "F5", 116},
        {"F12", SDLK_F12, SDL_SCANCODE_F12, "F12", "F12", 123},
        {"keypad 5", SDLK_KP_5, SDL_SCANCODE_KP_5, "Numpad5", "5", 101},
        {"keypad 0", SDLK_KP_0, SDL_SCANCODE_KP_0, "Numpad0", "0", 96},
        {"keypad plus", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, "NumpadAdd", "+", 107},
        {"left shift", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, "ShiftLeft", "Shift", 16},
        {"right control", SDLK_RCTRL, SDL_SCANCODE_RCTRL, "ControlRight", "Control", 17},
        {"semicolon", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, "Semicolon", ";", 186},
        {"semicolon with Shift", SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, "Semicolon", ":", 186},
        {"minus", SDLK_MINUS, SDL_SCANCODE_MINUS, "Minus", "-", 189},
        {"quote", SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, "Quote", "'", 222},
        {"a key without a code", SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, "", "Unidentified", 0},
    };
    for (const Case& c : cases) {
        // Both sides are held to the table and not to each other, so a mistake that they share
        // still fails.
        EXPECT_EQ(virtual_key(c.sym, c.scancode), c.vk) << "desktop: " << c.what;
        EXPECT_EQ(web_virtual_key(c.code, c.key), c.vk) << "page: " << c.what;
    }
}

// The verdict depends on the modifiers as well as on the key: code 37 is claimed when pressed
// alone, but not with Alt, where it means going back.
TEST(WebKeys, ThePageKeepsTheKeysOfPlayAndLeavesTheBrowsersShortcuts) {
    struct Case {
        const char* what;
        // Letters have the code of their capital, so the table can write 'R' for 82 here.
        int vk;
        bool ctrl, alt, meta;
        // True when the page keeps the key from the browser. F5, F11, tab and escape stay with the
        // browser even without a modifier.
        bool claimed;
    } cases[] = {
        {"left arrow", 37, false, false, false, true},
        {"right arrow", 39, false, false, false, true},
        {"space", 32, false, false, false, true},
        {"page down", 34, false, false, false, true},
        {"P", 80, false, false, false, true},
        {"S", 83, false, false, false, true},
        {"slash, a quick search elsewhere", 191, false, false, false, true},
        {"Ctrl+R", 'R', true, false, false, false},
        {"Ctrl+W", 'W', true, false, false, false},
        {"Alt+Left, back", 37, false, true, false, false},
        {"Meta+Q", 'Q', false, false, true, false},
        {"F5", 116, false, false, false, false},
        {"F11", 122, false, false, false, false},
        {"tab", 9, false, false, false, false},
        {"escape", 27, false, false, false, false},
    };
    for (const Case& c : cases) EXPECT_EQ(web_key_claimed(c.vk, c.ctrl, c.alt, c.meta), c.claimed) << c.what;
}

}  // namespace
}  // namespace kelda
