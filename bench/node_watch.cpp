// node-watch: the node watch that wakes the game for a pad with a device
// node, over a pipe standing for the node (no real pad is needed). Measures:
//   - its wake-ups (the watch thread's voluntary context switches) and
//     callbacks over 3 s with no input: an untouched pad;
//   - callbacks a second over 3 s of input every millisecond: a stick that
//     jitters, held to one per NodeWatch::kQuietMs;
//   - input to callback: from a write on the pipe to the watch's callback,
//     for PRESSES writes spread out in time.
// Prints one line of key=value pairs.
//
//   node-watch [PRESSES]
#include "desktop/linux/node_watch.h"

#include "support/arrivals.h"
#include "thread_cost.h"

#include <fcntl.h>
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

// The voluntary context switches of thread `tid`: each is a sleep and a wake-up.
long long switches(pid_t tid) { return kelda::bench::thread_cost(tid).switches; }

void put(int fd) {
    const char event[24] = {};  // the size of one evdev event
    if (write(fd, event, sizeof event) != static_cast<ssize_t>(sizeof event)) std::perror("node-watch: write");
}

}  // namespace

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::atoi(argv[1]) : 200;
    int ends[2];
    if (pipe2(ends, O_NONBLOCK | O_CLOEXEC) != 0) return 1;

    kelda::testing::Arrivals<Clock::time_point> calls;  // when each callback came
    std::atomic<pid_t> watch_tid{0};
    kelda::NodeWatch watch(
        [&] {
            watch_tid = static_cast<pid_t>(syscall(SYS_gettid));
            calls.add(Clock::now());
        },
        [](int) {});
    if (!watch.add(1, ends[0])) return 1;
    auto called = [&] { return static_cast<long long>(calls.size()); };
    // One call first, to learn the watch thread's id.
    put(ends[1]);
    if (!calls.wait_for(1, 2s)) return 1;
    std::this_thread::sleep_for(100ms);

    long long s0 = switches(watch_tid), c0 = called();
    std::this_thread::sleep_for(3s);
    const double idle_wakes = (switches(watch_tid) - s0) / 3.0, idle_calls = (called() - c0) / 3.0;

    s0 = switches(watch_tid);
    c0 = called();
    const Clock::time_point start = Clock::now();
    for (Clock::time_point next = start; next < start + 3s; next += 1ms) {
        std::this_thread::sleep_until(next);
        put(ends[1]);
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    std::this_thread::sleep_for(50ms);  // the last writes told
    const double stream_calls = (called() - c0) / seconds, stream_wakes = (switches(watch_tid) - s0) / seconds;

    std::vector<long long> us;
    for (int k = 0; k < presses; ++k) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10 + (k * 7) % 13));  // past the quiet spell
        const size_t before = calls.size();
        const Clock::time_point t0 = Clock::now();
        put(ends[1]);
        const std::vector<Clock::time_point> all = calls.copy_once(before + 1, 2s);
        if (all.size() <= before) {
            std::fprintf(stderr, "node-watch: a write was not told\n");
            return 1;
        }
        us.push_back(std::chrono::duration_cast<std::chrono::microseconds>(all.back() - t0).count());
    }
    close(ends[1]);
    std::sort(us.begin(), us.end());
    std::printf("idle_wakeups_per_s=%.1f idle_calls_per_s=%.1f stream_writes_per_s=1000 stream_calls_per_s=%.1f "
                "stream_wakeups_per_s=%.1f presses=%zu median_us=%lld p90_us=%lld max_us=%lld\n",
                idle_wakes, idle_calls, stream_calls, stream_wakes, us.size(), us[us.size() / 2],
                us[us.size() * 9 / 10], us.back());
    return 0;
}
