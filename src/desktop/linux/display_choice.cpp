/*
 * Judges where a window can open purely from the values passed in; it reads no environment itself.
 * A null and an empty value both count as not set. A set SDL_VIDEODRIVER outranks both display
 * variables in the choice, the later check and the wording of a failure.
 */
#include "desktop/linux/display_choice.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace kelda {

namespace {

bool set(const char* value) { return value && *value; }

std::string lower(std::string text) {
    // Taken as unsigned char because tolower is undefined for negative values.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// SDL_VIDEODRIVER may name several drivers, separated by commas; SDL
// compares the names without regard to case.
bool names(const char* list, const std::string& driver) {
    std::istringstream in(list);
    std::string name;
    while (std::getline(in, name, ','))
        if (!name.empty() && lower(name) == lower(driver)) return true;
    return false;
}

}  // namespace

VideoChoice choose_video(const char* display, const char* wayland_display, const char* videodriver) {
    VideoChoice choice;
    // Both fields stay empty here: nothing to suggest and nothing to refuse.
    if (set(videodriver)) return choice;
    if (set(display)) choice.drivers = "x11";
    if (set(wayland_display)) choice.drivers += choice.drivers.empty() ? "wayland" : ",wayland";
    if (choice.drivers.empty())
        choice.refusal = no_display_reason(display, wayland_display, videodriver, "");
    return choice;
}

bool driver_allowed(const std::string& driver, const char* display, const char* wayland_display,
                    const char* videodriver) {
    // An explicit request is the whole answer, so x11 is turned down when only wayland was named,
    // even with DISPLAY set.
    if (set(videodriver)) return names(videodriver, driver);
    return (driver == "x11" && set(display)) || (driver == "wayland" && set(wayland_display));
}

std::string no_display_reason(const char* display, const char* wayland_display, const char* videodriver,
                              const std::string& detail) {
    std::string reason = "there is no display to open the window on: ";
    if (set(videodriver))
        reason += std::string("SDL_VIDEODRIVER=") + videodriver + " gives none";
    else if (set(display) && set(wayland_display))
        reason += std::string("neither DISPLAY=") + display + " nor WAYLAND_DISPLAY=" + wayland_display + " can be opened";
    else if (set(display))
        reason += std::string("DISPLAY=") + display + " cannot be opened";
    else if (set(wayland_display))
        reason += std::string("WAYLAND_DISPLAY=") + wayland_display + " cannot be opened";
    else
        reason += "neither DISPLAY nor WAYLAND_DISPLAY is set";
    if (!detail.empty()) reason += " (" + detail + ")";
    return reason;
}

std::string other_screen_refusal(const char* display) {
    if (!set(display)) return {};
    const std::string name = display;
    // The last colon is sought first so that dots in a host name are not taken for the screen's:
    // "my.host:0.1" gives screen "1" and the advice DISPLAY=my.host:0.
    const size_t colon = name.rfind(':');
    if (colon == std::string::npos) return {};
    const size_t dot = name.find('.', colon);
    if (dot == std::string::npos || dot + 1 >= name.size()) return {};
    const std::string screen = name.substr(dot + 1);
    // Only a number other than zero is refused. ":0.0" and ":0.00" name the first screen, and a
    // suffix that is not all digits is left for the opening of the display to judge.
    if (screen.find_first_not_of("0123456789") != std::string::npos || screen.find_first_not_of('0') == std::string::npos)
        return {};
    return "DISPLAY=" + name + " names screen " + screen +
           " of its X server, and the window can open only on the first: set DISPLAY=" + name.substr(0, dot) +
           " (and move the window there)";
}

}  // namespace kelda
