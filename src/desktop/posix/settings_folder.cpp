#include "desktop/settings_folder.h"

#include <cstdlib>

namespace kelda {

// As the XDG base directories have it: a relative XDG_CONFIG_HOME is passed
// over, as is an unset or relative HOME.
std::string settings_folder() {
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config && config[0] == '/') return std::string(config) + "/kelda";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.config/kelda";
    return {};
}

}  // namespace kelda
