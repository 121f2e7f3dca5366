// Key codes as the game knows them: the classic virtual-key numbers (Left 37,
// Right 39, letters 65-90 whatever the shift state, digits 48-57, ...), made
// from SDL's key symbols by the SDL backend.
#pragma once

namespace kelda {

// `sdl_keycode` is an SDL_Keycode and `sdl_scancode` the key's SDL_Scancode;
// 0 for a key without a virtual-key code. A letter key of a layout that is
// not Latin gives the code of the Latin letter in its place, as the classic
// codes do.
int virtual_key(int sdl_keycode, int sdl_scancode);

}  // namespace kelda
