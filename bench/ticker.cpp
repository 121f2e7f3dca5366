// A plain loop that wakes every 50 ms: the same window as the floor, waiting
// in SDL's event wait with a timeout and doing nothing on each wake; a key
// press repaints a small square. The idle benchmark sets the game's cost of
// play beside it, the latency benchmark the game's key-to-screen time. It sits in the corner of
// the screen, clear of the game's centred window.
#include <SDL.h>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Ticker", 0, 0, 373, 229,
                                          SDL_WINDOW_BORDERLESS);
    if (!window) return 1;
    SDL_Surface* frame = SDL_GetWindowSurface(window);
    SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 215, 215, 122));
    SDL_UpdateWindowSurface(window);
    Uint64 next = SDL_GetTicks64() + 50;
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        if (now >= next) next += 50 * ((now - next) / 50 + 1);
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, static_cast<int>(next - now))) continue;
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_KEYDOWN) {
            static bool dark = false;
            SDL_Rect square{170, 100, 30, 30};
            SDL_FillRect(frame, &square, dark ? 0 : SDL_MapRGB(frame->format, 156, 148, 135));
            dark = !dark;
            SDL_UpdateWindowSurfaceRects(window, &square, 1);
        }
    }
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
