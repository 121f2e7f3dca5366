// The window's size that the player chose with the size keys, kept for the
// next start in the settings folder (settings_folder.h) as one line,
// "factor N". Read by the SDL backend as it opens the window, written by it
// when the player changes the size. A file that is missing, unreadable or
// not of that form is passed over (the game starts at its own size then);
// one that cannot be written is said, once, by the backend.
#pragma once

#include <string>

namespace kelda {

// The kept factor, 1 to 16; 0 when there is none to be read.
int remembered_factor(const std::string& folder);

// Keeps `factor`, making the folder if need be. Returns why it could not
// keep it ("cannot write PATH: the reason"); empty when it did, or when
// there is no folder to keep it in.
std::string remember_factor(const std::string& folder, int factor);

}  // namespace kelda
