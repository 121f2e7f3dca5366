#include "desktop/copy_slot.h"

#include <windows.h>

#include <string>

namespace kelda {

// A slot is a named mutex of the user's session, held (its handle kept open)
// for as long as its copy runs; Windows closes it when the process ends.
int take_copy_slot() {
    for (int slot = 0; slot < kCopySlots; ++slot) {
        const std::wstring name = L"Local\\Kelda.copy." + std::to_wstring(slot);
        HANDLE mutex = CreateMutexW(nullptr, FALSE, name.c_str());
        if (!mutex) return 0;
        if (GetLastError() != ERROR_ALREADY_EXISTS) return slot;
        CloseHandle(mutex);
    }
    return kCopySlots - 1;
}

}  // namespace kelda
