#include "desktop/small_file.h"

#include "desktop/sized_read.h"

#include <SDL.h>

#include <cstdint>
#include <filesystem>
#include <system_error>

namespace kelda {

// The standard library tells what the name is, and SDL reads the file (its
// own file API, which reaches where plain files are not, such as an Android
// package's assets). Anything but a regular file is refused unread.
bool read_small_file(const std::string& path, std::string& bytes, std::string& error, bool& missing) {
    missing = false;
    bytes.clear();
    std::error_code ec;
    const std::filesystem::file_status status = std::filesystem::status(std::filesystem::u8path(path), ec);
    if (status.type() == std::filesystem::file_type::not_found) {
        missing = true;
        error = "No such file or directory";
        return false;
    }
    if (!ec && status.type() == std::filesystem::file_type::directory) {
        error = "it is a folder, not a regular file";
        return false;
    }
    if (!ec && status.type() != std::filesystem::file_type::regular) {
        error = "it is not a regular file";
        return false;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        error = SDL_GetError();
        return false;
    }
    struct Closer {
        SDL_RWops* file;
        ~Closer() { SDL_RWclose(file); }
    } closer{file};
    const Sint64 size = SDL_RWsize(file);
    if (size < 0) {
        error = SDL_GetError();
        return false;
    }
    return read_sized(size, bytes, error, [file, &error](char* to, size_t most) -> int64_t {
        SDL_ClearError();
        const size_t n = SDL_RWread(file, to, 1, most);
        if (n == 0 && *SDL_GetError()) {
            error = SDL_GetError();
            return -1;
        }
        return static_cast<int64_t>(n);
    });
}

}  // namespace kelda
