#include "desktop/video_start.h"

#include <SDL.h>

#include <string>

namespace kelda {

// SDL's own choice of driver, or the one that SDL_VIDEODRIVER names (Windows
// always has its desktop).
void start_video() {
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw StartupError(std::string("Cannot start the video: ") + SDL_GetError());
}

}  // namespace kelda
