// A visual that SDL can draw the window in, for an X screen whose default one
// it cannot (10 bits a colour, or 8-bit colour). Asked by the SDL backend
// when the window's surface cannot be had; the POSIX systems answer it
// (posix/x_visual.cpp), Windows never has one to offer (windows/x_visual.cpp).
#pragma once

struct SDL_Window;

namespace kelda {

// The id of a TrueColor visual of 24, else 32 bits, 8 bits a colour, on the
// window's X screen; 0 off X11 or when the screen has none. `depth` is then
// the screen's own depth in bits (0 off X11).
unsigned long drawable_x_visual(SDL_Window* window, int& depth);

}  // namespace kelda
