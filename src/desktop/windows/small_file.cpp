#include "desktop/small_file.h"

#include "desktop/sized_read.h"

#include <cstdint>

#include <windows.h>

namespace kelda {

namespace {

// The path as Windows' own UTF-16, so that a folder named in any letters is
// found; empty if the path is not valid UTF-8.
std::wstring wide(const std::string& utf8) {
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()),
                                      nullptr, 0);
    if (n <= 0) return {};
    std::wstring out(static_cast<size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), static_cast<int>(utf8.size()), &out[0], n);
    return out;
}

bool is_missing(DWORD code) { return code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND; }

// The reason for a failed call in the system's own words, as a Windows
// player knows them (a file that another program holds open "is being used
// by another process"), as UTF-8, without the full stop.
std::string reason(DWORD code) {
    wchar_t* text = nullptr;
    const DWORD n = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                       FORMAT_MESSAGE_IGNORE_INSERTS,
                                   nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    std::string out;
    if (n > 0 && text) {
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), nullptr, 0, nullptr, nullptr);
        out.resize(static_cast<size_t>(bytes > 0 ? bytes : 0));
        if (bytes > 0) WideCharToMultiByte(CP_UTF8, 0, text, static_cast<int>(n), &out[0], bytes, nullptr, nullptr);
    }
    if (text) LocalFree(text);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r' || out.back() == ' ' || out.back() == '.'))
        out.pop_back();
    return out.empty() ? "error " + std::to_string(code) : out;
}

// What an open handle is, when it is not a file on a disk.
std::string not_regular(DWORD type) {
    if (type == FILE_TYPE_PIPE) return "it is a named pipe, not a regular file";
    if (type == FILE_TYPE_CHAR) return "it is a character device, not a regular file";
    return "it is not a regular file";
}

}  // namespace

// As on Linux: a folder is refused before anything is opened; the open asks
// for no more than reading and waits for nothing (a pipe that is busy fails
// at once); what was opened must be a file on a disk, and its size is checked
// before a byte is read.
bool read_small_file(const std::string& path, std::string& bytes, std::string& error, bool& missing) {
    missing = false;
    bytes.clear();
    const std::wstring name = wide(path);
    if (name.empty()) {
        error = "the path is not valid UTF-8";
        return false;
    }
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = GetLastError();
        missing = is_missing(code);
        error = reason(code);
        return false;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        error = "it is a folder, not a regular file";
        return false;
    }
    HANDLE file = CreateFileW(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD code = GetLastError();
        missing = is_missing(code);
        error = reason(code);
        return false;
    }
    struct Closer {
        HANDLE file;
        ~Closer() { CloseHandle(file); }
    } closer{file};
    const DWORD type = GetFileType(file);
    if (type != FILE_TYPE_DISK) {
        error = not_regular(type);
        return false;
    }
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file, &size)) {
        error = reason(GetLastError());
        return false;
    }
    return read_sized(size.QuadPart, bytes, error, [file, &error](char* to, size_t most) -> int64_t {
        DWORD n = 0;
        if (ReadFile(file, to, static_cast<DWORD>(most), &n, nullptr)) return n;
        error = reason(GetLastError());
        return -1;
    });
}

}  // namespace kelda
