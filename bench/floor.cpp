// The floor that SDL itself sets: a borderless 373 x 229 window, centred and
// composed in software like the game's, one frame presented, then exit. The
// start-up benchmarks put the game beside it.
#include <SDL.h>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 373, 229,
                                          SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!window) return 1;
    SDL_Surface* frame = SDL_GetWindowSurface(window);
    SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 215, 215, 122));
    SDL_ShowWindow(window);
    SDL_UpdateWindowSurface(window);
#ifdef _WIN32
    // Under Wine the frame reaches the X server only when the program next
    // looks at its messages, as the game's loop does at once: the floor does
    // so too, and then waits a moment for the watch to see the frame.
    SDL_PumpEvents();
    SDL_Delay(2000);
#endif
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
