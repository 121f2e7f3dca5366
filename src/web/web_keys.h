// Key codes in the browser: a KeyboardEvent's `code` (the key's place on the
// keyboard) and `key` (what it types) made into the classic virtual-key
// numbers that the desktop gives (keys.h), so that the game sees the same
// codes in a page; and which keys the page keeps from the browser. Called by
// the web backend's page side for every key event. Strings only: the desktop
// build tests it.
#pragma once

#include <string_view>

namespace kelda {

// The virtual-key code; 0 for a key without one. A letter is the letter the
// layout types (any case), else, on a layout that is not Latin, the Latin
// letter in its place; digits, keypad, function and named keys go by their
// place, the punctuation by the character the key types unshifted (by its
// place when it is shifted).
int web_virtual_key(std::string_view code, std::string_view key);

// True when the page cancels the browser's own use of the key: the keys that
// would scroll the page or start a search while one plays (arrows, space, page
// keys, letters, digits, punctuation), and only without Ctrl, Alt or Meta, so
// that the browser's shortcuts (Ctrl+R, Ctrl+W, Alt+Left, ...) and the
// function keys (F5, F11) keep working.
bool web_key_claimed(int vk, bool ctrl, bool alt, bool meta);

}  // namespace kelda
