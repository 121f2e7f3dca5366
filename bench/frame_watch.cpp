// frame-watch: starts a program on the X display and watches its window
// through the X server's damage reports, which come when pixels really reach
// the window. Three measurements:
//
//   frame-watch startup [--hold MS] PROGRAM [ARGS]
//       microseconds from just before the process starts to the first damage
//       of its window after that window is mapped; which libraries are mapped
//       then (OpenGL, fonts); after MS more (default 0; the program may exit
//       by itself) it is ended and its peak resident size read.
//   frame-watch latency N X,Y,W,H PROGRAM
//       clicks the new-game hot-spot, then N times presses an arrow key and
//       times the press to the first damage after it that touches the area
//       X,Y,W,H of the window (in 1:1 pixels: the game's cook, the plain
//       loop's square), so that a repaint of something else (a drop's) is
//       not taken for the press's. A press that waits more than 50 ms (it
//       came in one of the game's blocking pauses, which hold every event)
//       is counted apart; median, 90th centile and spread of the others.
//   frame-watch idle TICKER PROGRAM
//       CPU time of the program over 10 s before the first game, 10 s paused
//       and 10 s of play, and of TICKER (a plain 50 ms loop) over the same 10 s
//       of play.
//   frame-watch cpu-ns PID
//       the process's CPU time so far in nanoseconds, its ended threads too.
//
// Prints one line of key=value pairs. Exit code 0 when it measured.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

long long us_since(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t).count();
}

[[noreturn]] void die(const std::string& why) {
    std::fprintf(stderr, "frame-watch: %s\n", why.c_str());
    std::exit(1);
}

pid_t launch(char** argv) {
    const pid_t pid = fork();
    if (pid < 0) die("fork failed");
    if (pid == 0) {
        execvp(argv[0], argv);
        std::perror(argv[0]);
        _exit(127);
    }
    return pid;
}

// The CPU time of the whole process so far, in nanoseconds: its threads
// that have ended included. (A sum over the threads that are there now would
// lose the sound device's thread when the device closes in silence, and a
// spell in which it closes would come out below zero.)
long long cpu_ns(pid_t pid) {
    clockid_t clock;
    timespec t;
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &t) != 0) return -1;
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

bool maps_has(pid_t pid, const char* what) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/maps");
    std::string line;
    while (std::getline(f, line))
        if (line.find(what) != std::string::npos) return true;
    return false;
}

// Windows come and go while we look at them: an error about one that has
// already gone is no reason to stop.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

class Watch {
public:
    Watch() {
        XSetErrorHandler(ignore_x_error);
        dpy_ = XOpenDisplay(nullptr);
        if (!dpy_) die("cannot open the display");
        int error_base;
        if (!XDamageQueryExtension(dpy_, &damage_event_, &error_base)) die("no DAMAGE extension");
        root_ = DefaultRootWindow(dpy_);
        XSelectInput(dpy_, root_, SubstructureNotifyMask);
        XSync(dpy_, False);
    }
    ~Watch() { XCloseDisplay(dpy_); }

    // Handles events for up to `timeout_ms`; true when the mapped window was damaged.
    bool wait_damage(int timeout_ms) {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(timeout_ms);
        for (;;) {
            while (XPending(dpy_)) {
                XEvent ev;
                XNextEvent(dpy_, &ev);
                if (ev.type == CreateNotify && ev.xcreatewindow.parent == root_) {
                    const Window w = ev.xcreatewindow.window;
                    damage_[w] = XDamageCreate(dpy_, w, XDamageReportRawRectangles);
                } else if (ev.type == MapNotify && damage_.count(ev.xmap.window)) {
                    XWindowAttributes a;
                    // The game's window, at 1:1 or a whole multiple of it.
                    if (!window_ && XGetWindowAttributes(dpy_, ev.xmap.window, &a) && a.width % 373 == 0 &&
                        a.height % 229 == 0 && a.width / 373 == a.height / 229)
                        window_ = ev.xmap.window;
                } else if (ev.type == damage_event_ + XDamageNotify) {
                    const auto* d = reinterpret_cast<XDamageNotifyEvent*>(&ev);
                    if (window_ && d->drawable == window_ && touches(d->area)) return true;
                }
            }
            const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            if (left <= 0) return false;
            pollfd p{ConnectionNumber(dpy_), POLLIN, 0};
            poll(&p, 1, static_cast<int>(std::min<long long>(left, 50)));
        }
    }
    // Handles events for `ms`; returns how many damage reports came meanwhile.
    int drain(int ms) {
        const Clock::time_point until = Clock::now() + std::chrono::milliseconds(ms);
        int damages = 0;
        while (Clock::now() < until) {
            const long long left = std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
            damages += wait_damage(static_cast<int>(std::max<long long>(1, left)));
        }
        return damages;
    }

    void click(int x, int y) {
        int rx, ry;
        Window child;
        XTranslateCoordinates(dpy_, window_, root_, x, y, &rx, &ry, &child);
        XTestFakeMotionEvent(dpy_, -1, rx, ry, CurrentTime);
        XTestFakeButtonEvent(dpy_, 1, True, CurrentTime);
        XTestFakeButtonEvent(dpy_, 1, False, CurrentTime);
        XFlush(dpy_);
    }
    void key(KeySym sym, bool down) {
        XSetInputFocus(dpy_, window_, RevertToParent, CurrentTime);  // not the ticker's window
        XTestFakeKeyEvent(dpy_, XKeysymToKeycode(dpy_, sym), down ? True : False, CurrentTime);
        XFlush(dpy_);
    }
    Window window() const { return window_; }
    // From now on only damage that touches `a` (1:1 pixels) counts.
    void only_in(XRectangle a) {
        XWindowAttributes w;
        const int scale = window_ && XGetWindowAttributes(dpy_, window_, &w) ? std::max(1, w.width / 373) : 1;
        only_ = XRectangle{static_cast<short>(a.x * scale), static_cast<short>(a.y * scale),
                           static_cast<unsigned short>(a.width * scale), static_cast<unsigned short>(a.height * scale)};
    }

private:
    bool touches(const XRectangle& r) const {
        if (!only_.width) return true;
        return r.x < only_.x + only_.width && only_.x < r.x + r.width && r.y < only_.y + only_.height &&
               only_.y < r.y + r.height;
    }

    XRectangle only_{0, 0, 0, 0};
    Display* dpy_;
    Window root_;
    Window window_ = 0;
    int damage_event_ = 0;
    std::map<Window, Damage> damage_;
};

long end_child(pid_t pid) {
    kill(pid, SIGTERM);
    int status;
    rusage ru{};
    for (int i = 0; i < 100; ++i) {
        if (wait4(pid, &status, WNOHANG, &ru) == pid) return ru.ru_maxrss;
        usleep(20000);
    }
    kill(pid, SIGKILL);
    wait4(pid, &status, 0, &ru);
    return ru.ru_maxrss;
}

int startup(int argc, char** argv) {
    int hold = 0, i = 0;
    if (argc > 1 && !std::strcmp(argv[0], "--hold")) hold = std::atoi(argv[1]), i = 2;
    Watch w;
    const Clock::time_point t0 = Clock::now();
    const pid_t pid = launch(argv + i);
    // A program that draws within a moment of creating its window (the floor)
    // can, on a busy machine, do so before the watch has asked for damage
    // reports; it then exits unseen, and the run is refused at once.
    int status;
    rusage ru{};
    bool framed = false;
    for (int waited = 0; waited < 60000 && !framed; waited += 100) {
        framed = w.wait_damage(100);
        if (!framed && wait4(pid, &status, WNOHANG, &ru) == pid) die("the program ended before its frame was seen");
    }
    if (!framed) die("no frame within 60 s");
    const long long frame_us = us_since(t0);
    const bool gl = maps_has(pid, "libGL") || maps_has(pid, "libEGL");
    const bool fonts = maps_has(pid, "libfontconfig") || maps_has(pid, "libfreetype");
    long maxrss = 0;
    const Clock::time_point held = Clock::now();
    for (;;) {
        if (wait4(pid, &status, WNOHANG, &ru) == pid) {
            maxrss = ru.ru_maxrss;
            break;
        }
        if (us_since(held) >= hold * 1000LL) {
            maxrss = end_child(pid);
            break;
        }
        usleep(5000);
    }
    std::printf("frame_us=%lld maxrss_kb=%ld gl=%d fonts=%d\n", frame_us, maxrss, gl, fonts);
    return 0;
}

int latency(int argc, char** argv) {
    if (argc < 3) die("latency N X,Y,W,H PROGRAM");
    const int n = std::atoi(argv[0]);
    int x, y, width, height;
    if (std::sscanf(argv[1], "%d,%d,%d,%d", &x, &y, &width, &height) != 4) die("the area is X,Y,W,H");
    Watch w;
    const pid_t pid = launch(argv + 2);
    if (!w.wait_damage(60000)) die("no frame within 60 s");
    w.drain(700);             // the audio device opens after the first frame
    w.click(338, 32);         // the new-game hot-spot
    w.drain(1000);            // the toss-in
    w.only_in(XRectangle{static_cast<short>(x), static_cast<short>(y), static_cast<unsigned short>(width),
                         static_cast<unsigned short>(height)});
    constexpr long long kPausedUs = 50000;
    std::vector<long long> us;
    int held = 0;
    for (int k = 0; k < n; ++k) {
        const KeySym sym = k % 2 ? XK_Left : XK_Right;
        w.drain(60 + k % 7 * 10);  // now and then between ticks
        const Clock::time_point t = Clock::now();
        w.key(sym, true);
        if (w.wait_damage(2000)) {
            const long long took = us_since(t);
            if (took > kPausedUs) ++held;
            else us.push_back(took);
        }
        w.key(sym, false);
    }
    end_child(pid);
    if (us.empty()) die("no key press was answered");
    std::sort(us.begin(), us.end());
    std::printf("keys=%d answered=%zu in_pause=%d median_us=%lld p10_us=%lld p90_us=%lld\n", n, us.size(), held,
                us[us.size() / 2], us[us.size() / 10], us[us.size() * 9 / 10]);
    return 0;
}

double percent(long long ns, double seconds) { return 100.0 * static_cast<double>(ns) / (seconds * 1e9); }

int idle(int argc, char** argv) {
    if (argc < 2) die("idle TICKER PROGRAM");
    constexpr int kSeconds = 10;
    Watch w;
    const pid_t pid = launch(argv + 1);
    if (!w.wait_damage(60000)) die("no frame within 60 s");
    w.drain(1000);
    long long c0 = cpu_ns(pid);
    const int repaints_before = w.drain(kSeconds * 1000);
    const long long before_game = cpu_ns(pid) - c0;

    w.click(338, 32);  // a new game, then P
    w.drain(1000);
    w.key(XK_p, true), w.key(XK_p, false);
    w.drain(500);
    c0 = cpu_ns(pid);
    const int repaints_paused = w.drain(kSeconds * 1000);
    const long long paused = cpu_ns(pid) - c0;

    char* ticker_argv[] = {argv[0], nullptr};
    const pid_t ticker = launch(ticker_argv);
    w.drain(1000);
    w.key(XK_p, true), w.key(XK_p, false);  // play on
    w.drain(100);
    c0 = cpu_ns(pid);
    long long t0 = cpu_ns(ticker);
    const int repaints_playing = w.drain(kSeconds * 1000);
    const long long playing = cpu_ns(pid) - c0;
    const long long ticking = cpu_ns(ticker) - t0;
    end_child(ticker);
    end_child(pid);
    // The repaints show that each phase was what it should be: none while
    // waiting, a few a second in play.
    std::printf("before_game_pct=%.4f paused_pct=%.4f playing_pct=%.4f ticker_pct=%.4f "
                "repaints_before=%d repaints_paused=%d repaints_playing=%d\n",
                percent(before_game, kSeconds), percent(paused, kSeconds), percent(playing, kSeconds),
                percent(ticking, kSeconds), repaints_before, repaints_paused, repaints_playing);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    signal(SIGPIPE, SIG_IGN);
    if (argc >= 3 && !std::strcmp(argv[1], "startup")) return startup(argc - 2, argv + 2);
    if (argc >= 4 && !std::strcmp(argv[1], "latency")) return latency(argc - 2, argv + 2);
    if (argc >= 4 && !std::strcmp(argv[1], "idle")) return idle(argc - 2, argv + 2);
    if (argc == 3 && !std::strcmp(argv[1], "cpu-ns")) {
        const long long ns = cpu_ns(static_cast<pid_t>(std::atoi(argv[2])));
        if (ns < 0) return 1;
        std::printf("%lld\n", ns);
        return 0;
    }
    std::fprintf(stderr, "usage: frame-watch startup [--hold MS] PROGRAM [ARGS] | latency N X,Y,W,H PROGRAM | "
                         "idle TICKER PROGRAM | cpu-ns PID\n");
    return 2;
}
