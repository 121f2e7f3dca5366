/*
 * Maps an SDL key to a virtual-key number in three stages: runs of consecutive symbols by
 * arithmetic, single symbols by table, then the key's position. The order matters, since the
 * symbol must win over the position: on a French layout the key that types "a" sits where Q is on
 * a US one, and still gives 65.
 */
#include "desktop/keys.h"

#include <SDL.h>

namespace kelda {

int virtual_key(int key, int scancode) {
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return 112 + (key - SDLK_F1);
    // Keypad 0 follows keypad 9 in SDL's numbering and would come out as 106, the code for
    // multiply, so it has its own table entry.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
    struct Pair {
        int sdl, vk;
    };
    static constexpr Pair table[] = {
        {SDLK_BACKSPACE, 8},   {SDLK_TAB, 9},         {SDLK_RETURN, 13},      {SDLK_KP_ENTER, 13},
        {SDLK_LSHIFT, 16},     {SDLK_RSHIFT, 16},     {SDLK_LCTRL, 17},       {SDLK_RCTRL, 17},
        {SDLK_LALT, 18},       {SDLK_RALT, 18},       {SDLK_PAUSE, 19},       {SDLK_CAPSLOCK, 20},
        {SDLK_ESCAPE, 27},     {SDLK_SPACE, 32},      {SDLK_PAGEUP, 33},      {SDLK_PAGEDOWN, 34},
        {SDLK_END, 35},        {SDLK_HOME, 36},       {SDLK_LEFT, 37},        {SDLK_UP, 38},
        {SDLK_RIGHT, 39},      {SDLK_DOWN, 40},       {SDLK_PRINTSCREEN, 44}, {SDLK_INSERT, 45},
        {SDLK_DELETE, 46},     {SDLK_LGUI, 91},       {SDLK_RGUI, 92},        {SDLK_APPLICATION, 93},
        {SDLK_KP_0, 96},       {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},  {SDLK_KP_MINUS, 109},
        {SDLK_KP_PERIOD, 110}, {SDLK_KP_DIVIDE, 111}, {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
        {SDLK_SEMICOLON, 186}, {SDLK_EQUALS, 187},    {SDLK_COMMA, 188},      {SDLK_MINUS, 189},
        {SDLK_PERIOD, 190},    {SDLK_SLASH, 191},     {SDLK_BACKQUOTE, 192},  {SDLK_LEFTBRACKET, 219},
        {SDLK_BACKSLASH, 220}, {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
    };
    for (const Pair& p : table)
        if (p.sdl == key) return p.vk;
    // Reached when the symbol is unknown above: a Cyrillic letter on the A key gives 65, and the
    // French "é" on the 2 key gives 50.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) return 'A' + (scancode - SDL_SCANCODE_A);
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) return '1' + (scancode - SDL_SCANCODE_1);
    // SDL's position codes put 0 after 9, so it cannot join the run above.
    if (scancode == SDL_SCANCODE_0) return '0';
    return 0;
}

}  // namespace kelda
