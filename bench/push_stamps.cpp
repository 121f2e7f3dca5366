// push-stamps: put in front of SDL (LD_PRELOAD) by bench/run.sh while it
// times key presses to the screen, to say where a press's time goes in the
// program itself: from the moment SDL's event wait hands the program the
// key to the moment it asks SDL to push the repainted rectangles, and how
// long that push takes (SDL's X11 framebuffer puts each rectangle and then
// waits once for the server). The game and the plain loop are watched alike.
//
//   KELDA_PUSH_STAMPS=FILE LD_PRELOAD=libpush-stamps.so PROGRAM
// appends one line of key=value pairs to FILE for each key press pushed.
#include <SDL.h>

#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>

namespace {

long long now_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

long long key_at = -1;  // when the last key press left SDL's wait, not yet pushed

template <typename F>
F next(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" int SDL_WaitEventTimeout(SDL_Event* event, int timeout) {
    static const auto real = next<int (*)(SDL_Event*, int)>("SDL_WaitEventTimeout");
    const int got = real(event, timeout);
    if (got && event && event->type == SDL_KEYDOWN && key_at < 0) key_at = now_ns();
    return got;
}

extern "C" int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static const auto real = next<int (*)(SDL_Window*, const SDL_Rect*, int)>("SDL_UpdateWindowSurfaceRects");
    const long long t0 = now_ns();
    const int result = real(window, rects, count);
    const long long t1 = now_ns();
    if (key_at >= 0) {
        long pixels = 0;
        for (int i = 0; i < count; ++i) pixels += static_cast<long>(rects[i].w) * rects[i].h;
        static FILE* out = std::getenv("KELDA_PUSH_STAMPS") ? std::fopen(std::getenv("KELDA_PUSH_STAMPS"), "a") : nullptr;
        if (out) {
            std::fprintf(out, "to_push_us=%.1f push_us=%.1f rects=%d pixels=%ld\n", static_cast<double>(t0 - key_at) / 1e3,
                         static_cast<double>(t1 - t0) / 1e3, count, pixels);
            std::fflush(out);
        }
        key_at = -1;
    }
    return result;
}
