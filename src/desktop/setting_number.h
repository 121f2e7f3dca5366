// A number that a desktop setting gives as text (GDK_SCALE, QT_SCALE_FACTOR,
// the X resource Xft.dpi): read by the SDL backend and the desktop scale.
#pragma once

#include <cstdlib>
#include <string>

namespace kelda {

// A number that fills the whole text (blanks around it allowed); 0 otherwise.
inline double read_setting_number(const std::string& text) {
    const char* start = text.c_str();
    char* end = nullptr;
    const double value = std::strtod(start, &end);
    if (end == start) return 0;
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    return *end ? 0 : value;
}

}  // namespace kelda
