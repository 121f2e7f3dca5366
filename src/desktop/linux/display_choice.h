// Where the window may go: which of SDL's video drivers the environment points
// at, and whether the one that SDL came up with is one of them. SDL 2 on its
// own falls back to its invisible off-screen driver when no display can be
// opened, and the game would then run unseen for ever; the video start asks
// these before and after it starts SDL's video side (linux/video_start.cpp).
// Plain C++, tested on its own.
#pragma once

#include <string>

namespace kelda {

struct VideoChoice {
    // The drivers for SDL to try, in SDL's own order ("x11", "wayland",
    // "x11,wayland"); empty when SDL_VIDEODRIVER names them itself.
    std::string drivers;
    // Not empty when there is nothing to try: the reason, as one sentence.
    std::string refusal;
};

// From the values of DISPLAY, WAYLAND_DISPLAY and SDL_VIDEODRIVER (null or
// empty: not set). SDL's off-screen and dummy drivers, and any other that the
// environment does not point at, are used only when SDL_VIDEODRIVER names them.
VideoChoice choose_video(const char* display, const char* wayland_display, const char* videodriver);

// Whether `driver`, the one SDL's video side came up with, is one that the
// environment asked for or points at.
bool driver_allowed(const std::string& driver, const char* display, const char* wayland_display,
                    const char* videodriver);

// Not empty when DISPLAY names a screen other than its server's first
// (":0.1"): SDL 2 opens its windows on the first screen whatever DISPLAY
// says, so the game refuses, in one sentence that says what to set instead.
std::string other_screen_refusal(const char* display);

// The reason given when SDL's video side cannot start or came up with a
// driver that is not allowed; `detail` is SDL's own word on it.
std::string no_display_reason(const char* display, const char* wayland_display, const char* videodriver,
                              const std::string& detail);

}  // namespace kelda
