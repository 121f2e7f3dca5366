// pad-watch: the real game on the X display with SDL's virtual gamepad plugged
// in, driven from a second thread of the same process (a virtual pad exists
// only in the process that makes it). Measures:
//   - how often the game's threads wake while it waits before the first game,
//     over 5 s with no pad and over 10 s with the pad plugged in, and their
//     CPU time then;
//   - press to game: from a press of the pad's d-pad to the loop's dispatch of
//     the key event that it stands for (the trace's begin of that event), for
//     PRESSES presses at times spread over the pad's reading rhythm.
// Prints one line of key=value pairs.
//
//   pad-watch ASSETS_DIR [PRESSES]
#include "assets/embedded.h"
#include "main.h"
#include "support/arrivals.h"
#include "support/virtual_pad.h"
#include "thread_cost.h"
#include "toolkit/application.h"
#include "desktop/sdl_backend.h"
#include "toolkit/window_description.h"

#include <SDL.h>

#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// When the loop dispatched each of the d-pad's key events.
class Stamps : public kelda::Tracer {
public:
    void begin_event(int64_t, const std::string& words) override {
        if (words == "key 39" || words == "keyup 39") at_.add(Clock::now());
    }
    void action(const std::string&) override {}
    void end_event() override {}

    // Waits for the `n`-th key event; its time, or none after 2 s.
    bool wait(size_t n, Clock::time_point& at) {
        const std::vector<Clock::time_point> all = at_.copy_once(n, 2s);
        if (all.size() < n) return false;
        at = all[n - 1];
        return true;
    }

private:
    kelda::testing::Arrivals<Clock::time_point> at_;
};

using kelda::bench::ThreadCost;

// Summed over the process's threads, all but `skip` (the measuring thread).
ThreadCost cost(pid_t skip) {
    ThreadCost c;
    kelda::bench::process_cost("self", c, skip);
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: pad-watch ASSETS_DIR [PRESSES]\n");
        return 2;
    }
    const std::string assets = argv[1];
    const int presses = argc > 2 ? std::atoi(argv[2]) : 60;
    // The window of a bare X server may not have the keyboard focus, without
    // which SDL holds back a pad's presses.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const kelda::WindowDescription layout = kelda::parse_window_description(kelda::embedded_assets().description());
    kelda::SdlBackend backend(layout.width, layout.height, layout.caption);
    backend.set_new_game_point(338, 32);
    kelda::Application app(backend, kelda::embedded_assets());
    TForm1 form(app);
    app.open_players({assets});
    Stamps stamps;
    app.set_tracer(&stamps);

    std::string result, trouble;
    std::thread pad([&] {
        const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
        if (!kelda::testing::wait_for_game_pads(10s)) {
            trouble = "the game did not bring up its pads";
            return kelda::testing::push_quit();
        }
        std::this_thread::sleep_for(1s);
        ThreadCost a = cost(self);
        std::this_thread::sleep_for(5s);
        ThreadCost b = cost(self);
        const double nopad_wakes = (b.switches - a.switches) / 5.0;
        const double nopad_cpu = 100.0 * (b.cpu_ns - a.cpu_ns) / 5e9;

        SDL_Joystick* joystick = kelda::testing::plug_in_virtual_pad("Kelda bench pad", trouble);
        if (!joystick) return kelda::testing::push_quit();
        std::this_thread::sleep_for(1s);
        a = cost(self);
        std::this_thread::sleep_for(10s);
        b = cost(self);
        const double pad_wakes = (b.switches - a.switches) / 10.0;
        const double pad_cpu = 100.0 * (b.cpu_ns - a.cpu_ns) / 10e9;

        std::vector<long long> us;
        size_t seen = 0;
        for (int k = 0; k < presses; ++k) {
            std::this_thread::sleep_for(std::chrono::milliseconds(40 + (k * 7) % 23));  // all through the rhythm
            const Clock::time_point t0 = Clock::now();
            SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
            Clock::time_point t1;
            if (!stamps.wait(++seen, t1)) {
                trouble = "a press did not reach the game";
                break;
            }
            us.push_back(std::chrono::duration_cast<std::chrono::microseconds>(t1 - t0).count());
            SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0);
            if (!stamps.wait(++seen, t1)) {
                trouble = "a release did not reach the game";
                break;
            }
        }
        SDL_JoystickClose(joystick);
        if (!us.empty()) {
            std::sort(us.begin(), us.end());
            char line[512];
            std::snprintf(line, sizeof line,
                          "nopad_wakeups_per_s=%.1f nopad_cpu_pct=%.4f pad_wakeups_per_s=%.1f pad_cpu_pct=%.4f "
                          "presses=%zu median_us=%lld p90_us=%lld max_us=%lld",
                          nopad_wakes, nopad_cpu, pad_wakes, pad_cpu, us.size(), us[us.size() / 2],
                          us[us.size() * 9 / 10], us.back());
            result = line;
        }
        kelda::testing::push_quit();
    });
    app.run(form);
    pad.join();
    if (!trouble.empty()) std::fprintf(stderr, "pad-watch: %s\n", trouble.c_str());
    if (result.empty()) return 1;
    std::printf("%s\n", result.c_str());
    return 0;
}
