// The window's size that the player chose with the size keys, kept for the
// next start in the settings folder (settings_folder.h) as one line,
// "factor N". Read by the SDL backend as it opens the window, written by it
// when the player changes the size. A file that is missing, unreadable or
// not of that form is passed over, and one that cannot be written is let be:
// the game starts at its own size then.
#pragma once

#include <string>

namespace kelda {

// The kept factor, 1 to 16; 0 when there is none to be read.
int remembered_factor(const std::string& folder);

// Keeps `factor`, making the folder if need be; quietly does nothing when it
// cannot.
void remember_factor(const std::string& folder, int factor);

}  // namespace kelda
