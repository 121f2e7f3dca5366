#include "desktop/video_start.h"

#include "desktop/linux/display_choice.h"
#include "desktop/posix/descriptor_shortage.h"
#include "desktop/window_destruction.h"

#include <SDL.h>

#include <string>

namespace kelda {

// Starts SDL's video side on a driver that the environment points at, never
// on the off-screen or dummy driver unless SDL_VIDEODRIVER asks for it.
void start_video() {
    const char* display = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    const char* asked = SDL_getenv("SDL_VIDEODRIVER");
    const VideoChoice choice = choose_video(display, wayland, asked);
    if (!choice.refusal.empty()) throw NoDisplayError(choice.refusal);
    if (!choice.drivers.empty()) SDL_SetHint(SDL_HINT_VIDEODRIVER, choice.drivers.c_str());
    if (display && *display) catch_display_errors();
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        const std::string error = SDL_GetError();
        const std::string shortage = descriptor_shortage();  // the display may be there, but not a descriptor for it
        if (!shortage.empty()) throw NoDisplayError("cannot open the display: " + shortage);
        throw NoDisplayError(no_display_reason(display, wayland, asked, error));
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (driver && std::string(driver) == "x11") {
        const std::string refusal = other_screen_refusal(display);
        if (!refusal.empty()) {
            SDL_Quit();
            throw NoDisplayError(refusal);
        }
    }
    if (!driver_allowed(driver ? driver : "", display, wayland, asked)) {
        const std::string reason = no_display_reason(display, wayland, asked, std::string("SDL offers only its ") +
                                                                                 (driver ? driver : "unknown") + " driver");
        SDL_Quit();
        throw NoDisplayError(reason);
    }
}

}  // namespace kelda
