#include "desktop/x_display.h"

#include <SDL.h>
#include <SDL_syswm.h>  // brings in the X headers

#include <dlfcn.h>
#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace kelda {

namespace {

using ErrorHandler = int (*)(Display*, XErrorEvent*);

std::atomic<unsigned long> g_window{0};
std::atomic<bool> g_destroyed{false};
ErrorHandler g_before = nullptr;

int on_x_error(Display* display, XErrorEvent* error) {
    const unsigned long window = g_window;
    if (window && error->resourceid == window &&
        (error->error_code == BadWindow || error->error_code == BadDrawable || error->error_code == BadMatch)) {
        g_destroyed = true;
        return 0;
    }
    return g_before ? g_before(display, error) : 0;
}

}  // namespace

// SDL loads the X library itself; this asks the copy that it has loaded.
void watch_for_destruction(SDL_Window* sdl_window) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(sdl_window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!x11) return;
    using SetErrorHandler = ErrorHandler (*)(ErrorHandler);
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(x11, "XSetErrorHandler"))) {
        g_window = info.info.x11.window;
        const ErrorHandler before = set(on_x_error);
        if (before != on_x_error) g_before = before;
    }
    dlclose(x11);  // SDL holds it open
}

bool window_destroyed() { return g_destroyed; }

// A display connection, and the libraries SDL loads for it, want a few
// descriptors: fewer than this free is taken as the cause.
std::string descriptor_shortage() {
    constexpr int kWanted = 8;
    int fds[kWanted];
    int free = 0;
    while (free < kWanted && (fds[free] = dup(STDERR_FILENO)) >= 0) ++free;
    const int why = errno;
    for (int i = 0; i < free; ++i) close(fds[i]);
    if (free == kWanted || (why != EMFILE && why != ENFILE)) return {};
    rlimit limit{};
    getrlimit(RLIMIT_NOFILE, &limit);
    return "too few file descriptors are free (" + std::to_string(free) + "; this process may have " +
           std::to_string(limit.rlim_cur) + " open: ulimit -n)";
}

}  // namespace kelda
