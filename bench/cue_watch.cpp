// cue-watch: the real game on the X display, a game played for CUES cues,
// and the time from each cue the game asks for (a step's, a toss's: the
// player's call, as the trace sees it) to the callback that hands the
// device's thread the buffer with the cue's first samples (the callback's
// own time stamp, taken as it returns). The device's buffer may be set
// (SAMPLES), to see what a smaller one gives and what its thread costs then:
// the process's wake-ups (voluntary context switches, all threads) and CPU
// time per second over the play.
//
//   cue-watch [CUES [SAMPLES]]     (run with SDL_AUDIODRIVER set: dummy here)
//
// SDL_OpenAudioDevice is wrapped at link time (--wrap), so that the game's
// own device is the one watched; its callback and mixer are the game's.
#include "assets/embedded.h"
#include "main.h"
#include "thread_cost.h"
#include "toolkit/application.h"
#include "desktop/audio_output.h"
#include "desktop/sdl_backend.h"
#include "toolkit/window_description.h"

#include <SDL.h>

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

std::mutex stamps_mutex;
std::vector<Clock::time_point> asked;     // each cue the game asked for
std::vector<Clock::time_point> started;   // each buffer that begins a sound after silence
std::vector<Clock::time_point> opened;    // each time the device was opened
int buffer_samples = 0;                   // 0: the game's own
std::atomic<long> callbacks{0};

SDL_AudioCallback game_callback = nullptr;
void* game_userdata = nullptr;
bool was_silent = true;

void watched_callback(void* userdata, Uint8* stream, int len) {
    game_callback(userdata, stream, len);
    const Clock::time_point now = Clock::now();
    ++callbacks;
    const auto* s = reinterpret_cast<const int16_t*>(stream);
    const int n = len / static_cast<int>(sizeof(int16_t));
    // The cues' first non-zero sample is their first or second: a sound in
    // the buffer's first few samples is a cue that starts in this buffer.
    int first = -1;
    for (int i = 0; i < n; ++i)
        if (s[i]) {
            first = i;
            break;
        }
    if (first >= 0 && first < 4 && was_silent) {
        std::lock_guard<std::mutex> lock(stamps_mutex);
        started.push_back(now);
    }
    // A sound that ended within this buffer leaves its tail silent: the device
    // is paused then, and the next buffer that sounds is a new cue's.
    was_silent = first < 0 || (n >= 4 && !s[n - 1] && !s[n - 2] && !s[n - 3] && !s[n - 4]);
}

class CueStamps : public kelda::Tracer {
public:
    void begin_event(int64_t, const std::string&) override {}
    void action(const std::string& words) override {
        if (words.rfind("cue ", 0) != 0) return;
        std::lock_guard<std::mutex> lock(stamps_mutex);
        asked.push_back(Clock::now());
    }
    void end_event() override {}
};

size_t count_asked() {
    std::lock_guard<std::mutex> lock(stamps_mutex);
    return asked.size();
}

void push_click(int x, int y) {
    for (const Uint32 type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
        SDL_Event e{};
        e.type = type;
        e.button.windowID = 1;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.clicks = 1;
        e.button.x = x, e.button.y = y;
        SDL_PushEvent(&e);
        std::this_thread::sleep_for(30ms);
    }
}

void push_quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

long long process_cpu_ns() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<long long>(t.tv_sec) * 1000000000LL + t.tv_nsec;
}

}  // namespace

extern "C" SDL_AudioDeviceID __real_SDL_OpenAudioDevice(const char*, int, const SDL_AudioSpec*, SDL_AudioSpec*, int);

extern "C" SDL_AudioDeviceID __wrap_SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                                        SDL_AudioSpec* obtained, int allowed) {
    SDL_AudioSpec want = *desired;
    game_callback = desired->callback;
    game_userdata = desired->userdata;
    want.callback = watched_callback;
    if (buffer_samples > 0) want.samples = static_cast<Uint16>(buffer_samples);
    {
        std::lock_guard<std::mutex> lock(stamps_mutex);
        opened.push_back(Clock::now());
    }
    was_silent = true;
    return __real_SDL_OpenAudioDevice(device, iscapture, &want, obtained, allowed);
}

int main(int argc, char** argv) {
    const size_t cues = argc > 1 ? static_cast<size_t>(std::atoi(argv[1])) : 60;
    buffer_samples = argc > 2 ? std::atoi(argv[2]) : 0;
    const kelda::WindowDescription layout = kelda::parse_window_description(kelda::embedded_assets().description());
    kelda::SdlBackend backend(layout.width, layout.height, layout.caption);
    kelda::Application app(backend, kelda::embedded_assets());
    TForm1 form(app);
    app.open_players({KELDA_ASSETS_DIR});
    CueStamps stamps;
    app.set_tracer(&stamps);

    double wakeups_per_s = 0, cpu_pct = 0;
    std::thread driver([&] {
        const pid_t self = static_cast<pid_t>(syscall(SYS_gettid));
        std::this_thread::sleep_for(1500ms);  // the first frame up, the sound opened
        const Clock::time_point until = Clock::now() + 120s;
        kelda::bench::ThreadCost a, b;
        long long cpu0 = 0;
        Clock::time_point t0;
        bool counting = false;
        while (count_asked() < cues && Clock::now() < until) {
            if (!form.state.playing) {  // a new game, and another when one is over
                push_click(338, 32);
                std::this_thread::sleep_for(1500ms);
                continue;
            }
            if (!counting) {
                kelda::bench::process_cost("self", a, self);
                cpu0 = process_cpu_ns();
                t0 = Clock::now();
                counting = true;
            }
            std::this_thread::sleep_for(100ms);
        }
        if (counting) {
            kelda::bench::process_cost("self", b, self);
            const double s = std::chrono::duration<double>(Clock::now() - t0).count();
            wakeups_per_s = static_cast<double>(b.switches - a.switches) / s;
            cpu_pct = 100.0 * static_cast<double>(process_cpu_ns() - cpu0) / (s * 1e9);
        }
        std::this_thread::sleep_for(300ms);  // the last cue's buffer handed over
        push_quit();
    });
    app.run(form);
    driver.join();

    // Each start of a sound is the answer to the last cue asked before it;
    // a cue asked while another still sounds starts no sound and is left out.
    std::lock_guard<std::mutex> lock(stamps_mutex);
    std::vector<double> ms, reopened_ms;
    size_t next = 0;
    for (const Clock::time_point s : started) {
        while (next < asked.size() && asked[next] <= s) ++next;
        if (next == 0) continue;
        const Clock::time_point a = asked[next - 1];
        const bool opened_between = std::any_of(opened.begin(), opened.end(),
                                                [&](Clock::time_point o) { return o >= a && o <= s; });
        (opened_between ? reopened_ms : ms).push_back(std::chrono::duration<double, std::milli>(s - a).count());
    }
    if (ms.empty()) {
        std::fprintf(stderr, "cue-watch: no cue was heard (%zu asked, %zu sounds)\n", asked.size(), started.size());
        return 1;
    }
    std::sort(ms.begin(), ms.end());
    std::sort(reopened_ms.begin(), reopened_ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<size_t>(q * ms.size()))]; };
    std::printf("game=%d samples=%d cues=%zu median_ms=%.2f p10_ms=%.2f p90_ms=%.2f max_ms=%.2f reopened=%zu "
                "reopened_median_ms=%.2f wakeups_per_s=%.1f cpu_pct=%.4f close_after_ms=%lld\n",
                buffer_samples ? 0 : 1, buffer_samples ? buffer_samples : kelda::AudioOutput::kBufferSamples,
                ms.size(), at(0.5), at(0.1), at(0.9), ms.back(), reopened_ms.size(),
                reopened_ms.empty() ? 0.0 : reopened_ms[reopened_ms.size() / 2], wakeups_per_s, cpu_pct,
                static_cast<long long>(kelda::AudioOutput::kCloseAfterMs));
    return 0;
}
