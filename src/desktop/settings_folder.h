// Where the user's settings for the game are kept: the window's size that
// the player chose, read at start and written when it changes
// (window_size_memory.h). Twins: posix/ ($XDG_CONFIG_HOME/kelda, else
// ~/.config/kelda), windows/ (%APPDATA%\Kelda), generic/ (none: nothing is
// kept).
#pragma once

#include <string>

namespace kelda {

// The folder, UTF-8, not yet made; empty when the system gives none.
std::string settings_folder();

}  // namespace kelda
