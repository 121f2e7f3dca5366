// Reading a cue's file whole, refusing anything that could hold up the start.
// Called by the mixer's cues when the players open; each operating system has
// its own (posix/small_file.cpp, windows/small_file.cpp), and elsewhere SDL
// reads it (generic/small_file.cpp).
#pragma once

#include <filesystem>
#include <string>

namespace kelda {

// What stands between a folder and a file in the paths it takes, and so in
// the messages that name them.
inline constexpr char kPathSeparator = static_cast<char>(std::filesystem::path::preferred_separator);

// Reads a whole file of at most kMaxWaveBytes; false with `error` otherwise,
// and `missing` set when there is no such file. Anything but a regular file
// (a folder, a named pipe, a device, a socket) is refused at once, unread.
bool read_small_file(const std::string& path, std::string& bytes, std::string& error, bool& missing);

}  // namespace kelda
