// Another pixel format for a window that SDL cannot draw in (an X screen of
// 10 bits a colour, or of 8-bit colour, may offer one of 24 or 32 bits).
// Asked by the SDL backend when the window's surface cannot be had; X11
// answers it (x11/visual_choice.cpp), elsewhere SDL draws in the desktop's own
// format and there is never another to offer (generic/visual_choice.cpp).
#pragma once

struct SDL_Window;

namespace kelda {

// True when a window made again from now on is drawn in a format that SDL can
// draw: a TrueColor visual of 24, else 32 bits, 8 bits a colour, on the
// window's X screen, handed to SDL. False when there is none; `depth` is then
// the screen's own depth in bits (0 when it is not known).
bool choose_drawable_visual(SDL_Window* window, int& depth);

}  // namespace kelda
