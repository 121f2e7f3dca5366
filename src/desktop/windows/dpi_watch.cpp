#include "desktop/dpi_watch.h"

#include <SDL.h>
#include <SDL_syswm.h>  // brings in windows.h

namespace kelda {

namespace {

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

Uint32 dpi_event = 0;             // the event's type in SDL's queue; 0 until watched
WNDPROC sdl_procedure = nullptr;  // the window's procedure as SDL set it

// WM_DPICHANGED becomes an event in SDL's queue and goes no further: SDL's
// own procedure would move the window to the rectangle that Windows suggests
// (read from lParam), while the backend gives it the size of the new factor
// and centres it itself. Every other message goes on to SDL.
LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DPICHANGED) {
        SDL_Event event{};
        event.type = dpi_event;
        event.user.code = LOWORD(wparam);  // the horizontal DPI; the vertical one (HIWORD) is the same
        SDL_PushEvent(&event);
        return 0;
    }
    return CallWindowProcW(sdl_procedure, window, message, wparam, lparam);
}

}  // namespace

void watch_dpi(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (sdl_procedure || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return;
    const Uint32 type = SDL_RegisterEvents(1);
    if (type == static_cast<Uint32>(-1)) return;
    dpi_event = type;
    sdl_procedure = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(info.info.win.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&procedure)));
    if (!sdl_procedure) dpi_event = 0;  // not in place: no such event ever comes
}

int dpi_change(const SDL_Event& event) {
    return dpi_event && event.type == dpi_event && event.user.code > 0 ? event.user.code : 0;
}

}  // namespace kelda
