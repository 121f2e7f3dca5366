/*
 * Finds one folder by trying sources in order: the base path, the start path if it holds a
 * separator, then each PATH entry joined with the bare name. The first source that applies decides
 * alone, even when it fails. `why` is written only on failure.
 */
#include "desktop/cue_folders.h"

#include "desktop/small_file.h"

#include <filesystem>
#include <system_error>

namespace kelda {

namespace {

namespace fs = std::filesystem;

// The folder of the program at `program`, its links followed (a launcher in
// bin/ is a link to the program in its own folder); empty if it is not there.
std::string folder_of(const fs::path& program, std::error_code& ec) {
    const fs::path real = fs::canonical(program, ec);
    if (ec || !fs::is_regular_file(real, ec)) return {};
    return real.parent_path().u8string();
}

bool has_separator(const std::string& s) {
    return s.find('/') != std::string::npos || s.find(kPathSeparator) != std::string::npos;
}

}  // namespace

std::vector<std::string> cue_folders(const char* base_path, const char* argv0, const char* path, std::string& why) {
    if (base_path && *base_path) {
        std::string dir(base_path);
        // One trailing separator goes, while a bare "/" stays whole.
        if (dir.size() > 1 && (dir.back() == '/' || dir.back() == '\\')) dir.pop_back();
        return {dir};
    }
    const std::string started = argv0 ? argv0 : "";
    const std::string unknown = "the system does not say where the program is (on Linux, is /proc mounted?)";
    std::error_code ec;
    if (has_separator(started)) {
        const std::string dir = folder_of(fs::u8path(started), ec);
        if (!dir.empty()) return {dir};
        // `ec` is clear when the path leads to something other than a regular file, so no reason
        // is added then.
        why = unknown + ", and the path it was started by, " + started + ", leads to no file" +
              (ec ? ": " + ec.message() : std::string());
        return {};
    }
    if (!started.empty()) {
        const std::string dirs = path ? path : "";
        const char list_separator = kPathSeparator == '/' ? ':' : ';';
        // For "/bin:/usr/bin" (13 characters) `at` goes 0, 5, 14, and 14 ends the loop.
        for (size_t at = 0; at <= dirs.size();) {
            size_t end = dirs.find(list_separator, at);
            if (end == std::string::npos) end = dirs.size();
            const std::string dir = dirs.substr(at, end - at);
            at = end + 1;
            // An empty entry, which a POSIX shell takes for the current folder, is skipped.
            if (dir.empty()) continue;
            const std::string found = folder_of(fs::u8path(dir) / fs::u8path(started), ec);
            if (!found.empty()) return {found};
        }
        why = unknown + ", and " + started + " is not found on PATH";
        return {};
    }
    why = unknown + ", nor by what path it was started";
    return {};
}

}  // namespace kelda
