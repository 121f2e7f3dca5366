// SDL's keys to the classic virtual-key codes the game reads.
#include "desktop/keys.h"

#include <SDL.h>
#include <gtest/gtest.h>

namespace kelda {
namespace {

TEST(Keys, SdlKeysGiveTheClassicCodes) {
    struct Case {
        SDL_Keycode sym;
        SDL_Scancode scancode;
        int vk;
    } cases[] = {
        {SDLK_LEFT, SDL_SCANCODE_LEFT, 37},   {SDLK_RIGHT, SDL_SCANCODE_RIGHT, 39},
        {SDLK_s, SDL_SCANCODE_S, 83},         {SDLK_p, SDL_SCANCODE_P, 80},
        {SDLK_a, SDL_SCANCODE_A, 65},         {SDLK_z, SDL_SCANCODE_Z, 90},
        {SDLK_0, SDL_SCANCODE_0, 48},         {SDLK_9, SDL_SCANCODE_9, 57},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, 32}, {SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
        {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27}, {SDLK_F1, SDL_SCANCODE_F1, 112},
        {SDLK_KP_5, SDL_SCANCODE_KP_5, 101},  {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 16},
        // A Cyrillic layout's letter in the place of S still reads as S.
        {0x044B, SDL_SCANCODE_S, 83},
        {SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(virtual_key(c.sym, c.scancode), c.vk) << SDL_GetScancodeName(c.scancode);
}

}  // namespace
}  // namespace kelda
