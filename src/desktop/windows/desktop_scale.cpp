#include "desktop/desktop_scale.h"

#include <SDL.h>
#include <SDL_syswm.h>  // brings in windows.h

namespace kelda {

// The monitor's DPI (96 is 1:1), which the desktop scale follows as on an X
// desktop its Xft.dpi. GetDpiForWindow came with Windows 10 version 1607: it
// is looked up, and without it the answer is none (the factor then comes
// from the screen's size).
double desktop_dpi(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return 0;
    using DpiForWindow = UINT(WINAPI*)(HWND);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    auto dpi_for_window =
        user32 ? reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")))
               : nullptr;
    if (!dpi_for_window) return 0;
    return dpi_for_window(info.info.win.window);
}

}  // namespace kelda
