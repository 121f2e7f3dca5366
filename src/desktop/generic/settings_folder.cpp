/*
 * Always returns an empty string, so callers get no path.
 */
#include "desktop/settings_folder.h"

namespace kelda {

std::string settings_folder() { return {}; }

}  // namespace kelda
