// The X resources of the window's display, where the desktop's scale may be
// set (Xft.dpi). Asked by the SDL backend when it chooses the window's
// starting size; the POSIX systems answer it (posix/x_resources.cpp), and
// Windows with the window's DPI in the same words (windows/x_resources.cpp).
#pragma once

struct SDL_Window;

namespace kelda {

// The X resources as text, or null off X11 (Windows: "Xft.dpi:\tDPI").
const char* x_resources(SDL_Window* window);

}  // namespace kelda
