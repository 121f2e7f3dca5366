/*
 * Builds the settings path under APPDATA as UTF-8, or empty without it.
 */
#include "desktop/settings_folder.h"

#include <windows.h>

#include <cstdlib>

namespace kelda {

std::string settings_folder() {
    const wchar_t* app_data = _wgetenv(L"APPDATA");
    if (!app_data || !*app_data) return {};
    const int n = WideCharToMultiByte(CP_UTF8, 0, app_data, -1, nullptr, 0, nullptr, nullptr);
    if (n <= 1) return {};
    // n counts the closing null: "C:\A" gives 5, so four characters are kept.
    std::string folder(static_cast<size_t>(n - 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, app_data, -1, &folder[0], n, nullptr, nullptr);
    return folder + "\\Kelda";
}

}  // namespace kelda
