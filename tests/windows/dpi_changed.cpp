// kelda-dpi-changed: tells the game's window that it now has DPI as Windows
// does when the window comes onto a monitor of another DPI: WM_DPICHANGED,
// sent (not posted) to it, with the DPI in both halves of wParam. lParam, the
// rectangle that Windows suggests, is not sent: it would point into this
// process. For the Windows tests, under Wine:
//   wine kelda-dpi-changed.exe DPI [CAPTION]
// Exit code 0 once the window has taken the message, 1 if no window came or
// it did not answer within 10 s.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

#ifndef WM_DPICHANGED
#define WM_DPICHANGED 0x02E0
#endif

int wmain(int argc, wchar_t** argv) {
    if (argc < 2 || _wtoi(argv[1]) <= 0) {
        std::fprintf(stderr, "usage: kelda-dpi-changed DPI [CAPTION]\n");
        return 2;
    }
    const WORD dpi = static_cast<WORD>(_wtoi(argv[1]));
    const wchar_t* caption = argc > 2 ? argv[2] : L"Kelda";
    HWND window = nullptr;
    for (int i = 0; i < 200 && !window; ++i) {
        window = FindWindowW(L"SDL_app", caption);  // SDL's window class: never the message box
        if (!window) Sleep(50);
    }
    if (!window) {
        std::printf("no window of the game came\n");
        return 1;
    }
    DWORD_PTR answer = 0;
    if (!SendMessageTimeoutW(window, WM_DPICHANGED, MAKEWPARAM(dpi, dpi), 0, SMTO_NORMAL, 10000, &answer)) {
        std::printf("the window did not take WM_DPICHANGED (error %lu)\n", GetLastError());
        return 1;
    }
    return 0;
}
