// Key codes as the game knows them: the classic virtual-key numbers (Left 37,
// Right 39, letters 65-90 whatever the shift state, digits 48-57, ...), made
// from SDL's key symbols by the SDL backend.
#pragma once

namespace kelda {

// `sdl_keycode` is an SDL_Keycode; 0 for a key without a virtual-key code.
int virtual_key(int sdl_keycode);

}  // namespace kelda
