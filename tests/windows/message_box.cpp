// kelda-message-box: waits for a dialog window with the given caption, prints
// the text of each of its controls (one a line, UTF-8; the game's own line
// breaks joined again: by a blank, or by nothing after a path's separator)
// and presses its first button, as a player dismisses it. For the Windows tests, under Wine:
//   wine kelda-message-box.exe CAPTION [SECONDS]
// Exit code 0 once a dialog was found and dismissed, 1 if none came in time.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

std::string utf8(const std::wstring& text) {
    if (text.empty()) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &out[0], n, nullptr, nullptr);
    return out;
}

std::wstring text_of(HWND window) {
    wchar_t buffer[4096];
    const int n = GetWindowTextW(window, buffer, 4096);
    return std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

// The text on one line, as it was before the box's lines were broken.
std::wstring joined(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\r') continue;
        if (c == L'\n') {
            if (out.empty() || (out.back() != L'\\' && out.back() != L'/')) out += L' ';
            continue;
        }
        out += c;
    }
    return out;
}

std::wstring class_of(HWND window) {
    wchar_t buffer[256];
    const int n = GetClassNameW(window, buffer, 256);
    return std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

struct Search {
    std::wstring caption;
    HWND found = nullptr;
};

BOOL CALLBACK find_dialog(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<Search*>(param);
    if (IsWindowVisible(window) && class_of(window) == L"#32770" && text_of(window) == search->caption) {
        search->found = window;
        return FALSE;
    }
    return TRUE;
}

BOOL CALLBACK list_child(HWND window, LPARAM param) {
    reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
    return TRUE;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: kelda-message-box CAPTION [SECONDS]\n");
        return 2;
    }
    Search search;
    search.caption = argv[1];
    const int seconds = argc > 2 ? _wtoi(argv[2]) : 20;
    for (int i = 0; i < seconds * 20 && !search.found; ++i) {
        EnumWindows(find_dialog, reinterpret_cast<LPARAM>(&search));
        if (!search.found) Sleep(50);
    }
    if (!search.found) {
        std::printf("no dialog \"%s\" came\n", utf8(search.caption).c_str());
        return 1;
    }
    Sleep(300);  // let it finish drawing: a screenshot may be taken now
    std::vector<HWND> children;
    EnumChildWindows(search.found, list_child, reinterpret_cast<LPARAM>(&children));
    HWND button = nullptr;
    for (HWND child : children) {
        const std::wstring kind = class_of(child);
        std::printf("%s: %s\n", utf8(kind).c_str(), utf8(joined(text_of(child))).c_str());
        if (!button && kind == L"Button") button = child;
    }
    std::fflush(stdout);
    if (button)
        PostMessageW(button, BM_CLICK, 0, 0);
    else
        PostMessageW(search.found, WM_CLOSE, 0, 0);
    return 0;
}
