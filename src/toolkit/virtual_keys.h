// The virtual-key codes that the game, the pads and the touch buttons speak
// of, by name: the classic numbers that each platform's key translation gives
// (desktop/keys.h, web/web_keys.h). The browser tests read them from here too
// (tests/web/lib/keys.js), so keep each on a line of its own in this form.
#pragma once

namespace kelda::vk {

constexpr int kSpace = 32;
constexpr int kLeft = 37;
constexpr int kRight = 39;
constexpr int kP = 80;  // pause
constexpr int kS = 83;  // sound
constexpr int kF2 = 113;  // the new-game key (new_game_key.h)

}  // namespace kelda::vk
