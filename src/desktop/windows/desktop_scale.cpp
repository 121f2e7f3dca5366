#include "desktop/x_resources.h"

#include <SDL.h>
#include <SDL_syswm.h>  // brings in windows.h

#include <cstdio>

namespace kelda {

// Windows has no X resources; what Xft.dpi says on an X desktop, the
// monitor's DPI says here (96 is 1:1), so the window's DPI is answered in the
// same words and the desktop scale follows the same rule as on Linux.
// GetDpiForWindow came with Windows 10 version 1607: it is looked up, and
// without it the answer is none (the factor then comes from the screen's size).
const char* x_resources(SDL_Window* window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WINDOWS) return nullptr;
    using DpiForWindow = UINT(WINAPI*)(HWND);
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    auto dpi_for_window =
        user32 ? reinterpret_cast<DpiForWindow>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")))
               : nullptr;
    if (!dpi_for_window) return nullptr;
    const UINT dpi = dpi_for_window(info.info.win.window);
    if (dpi == 0) return nullptr;
    static char text[32];
    std::snprintf(text, sizeof text, "Xft.dpi:\t%u\n", dpi);
    return text;
}

}  // namespace kelda
