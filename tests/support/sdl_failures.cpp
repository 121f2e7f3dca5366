// Makes some of SDL's calls fail on demand, preloaded into the game by the
// end-to-end tests, so that they can see how the game takes a failure that a
// real desktop gives only rarely. Each is on while the file that its variable
// names exists:
//   KELDA_FAIL_PAUSE        the next pause (SDL_Delay) throws, as a handler
//                           that fails in play would; the file is removed
//   KELDA_FAIL_FULL_SCREEN  SDL_SetWindowFullscreen fails
//   KELDA_FAIL_STAGING      SDL_CreateRGBSurfaceWithFormat fails
#include <SDL.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace {

bool on(const char* variable) {
    const char* flag = std::getenv(variable);
    return flag && *flag && access(flag, F_OK) == 0;
}

template <class Function>
Function real(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" void SDL_Delay(Uint32 ms) {
    static const auto delay = real<void (*)(Uint32)>("SDL_Delay");
    if (on("KELDA_FAIL_PAUSE")) {
        unlink(std::getenv("KELDA_FAIL_PAUSE"));
        throw std::runtime_error("the pause failed on purpose");
    }
    delay(ms);
}

extern "C" int SDL_SetWindowFullscreen(SDL_Window* window, Uint32 flags) {
    static const auto set = real<int (*)(SDL_Window*, Uint32)>("SDL_SetWindowFullscreen");
    if (on("KELDA_FAIL_FULL_SCREEN")) return SDL_SetError("no full screen, on purpose");
    return set(window, flags);
}

extern "C" SDL_Surface* SDL_CreateRGBSurfaceWithFormat(Uint32 flags, int w, int h, int depth, Uint32 format) {
    static const auto create =
        real<SDL_Surface* (*)(Uint32, int, int, int, Uint32)>("SDL_CreateRGBSurfaceWithFormat");
    if (on("KELDA_FAIL_STAGING")) {
        SDL_SetError("no surface, on purpose");
        return nullptr;
    }
    return create(flags, w, h, depth, format);
}
