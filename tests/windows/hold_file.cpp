// kelda-hold-file: holds a file open as another program may, sharing it with
// nobody (a player's editor or a sound program that keeps it locked), for
// the given seconds, and says "held" on stdout once it has it. For the
// Windows tests, under Wine:
//   wine kelda-hold-file.exe PATH SECONDS
// Exit code 0 after the seconds, 1 if the file could not be opened.
#include <windows.h>

#include <cstdio>
#include <cstdlib>

int wmain(int argc, wchar_t** argv) {
    if (argc != 3 || _wtoi(argv[2]) <= 0) {
        std::fprintf(stderr, "usage: kelda-hold-file PATH SECONDS\n");
        return 2;
    }
    HANDLE file = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        std::fprintf(stderr, "kelda-hold-file: cannot open the file (error %lu)\n", GetLastError());
        return 1;
    }
    std::printf("held\n");
    std::fflush(stdout);
    Sleep(static_cast<DWORD>(_wtoi(argv[2])) * 1000);
    CloseHandle(file);
    return 0;
}
