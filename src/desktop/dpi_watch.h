// A window moved onto a monitor of another DPI, or whose monitor's DPI is
// changed, is told so by Windows with WM_DPICHANGED, a message sent straight
// to the window's procedure; SDL 2.26 turns it into no event of its own. The
// Windows twin (windows/dpi_watch.cpp) takes the message in front of SDL's
// procedure and puts it into SDL's queue as an event of its own; the generic
// one (generic/dpi_watch.cpp) does nothing (an X desktop gives its scale
// once, at the start).
#pragma once

struct SDL_Window;
union SDL_Event;

namespace kelda {

// From now on `window`'s changes of DPI come out of SDL's queue. One window.
void watch_dpi(SDL_Window* window);

// The DPI that `event` says the window now has (96 is 1:1); 0 for any other
// event.
int dpi_change(const SDL_Event& event);

}  // namespace kelda
