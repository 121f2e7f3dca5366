// poll() failing on demand for the unit tests: see poll_failures.h.
//
// Every poll() also polls the read end of a pipe of its own, into which
// turning the failures on writes a byte: a poll() asleep then wakes and
// fails as one begun afterwards does. Turning them off empties the pipe
// before poll() succeeds again, so no stale byte wakes a later one.
#include "support/poll_failures.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <vector>

namespace {

std::atomic<bool> g_failing{false};

using Poll = int (*)(pollfd*, nfds_t, int);

Poll real_poll() {
    static const Poll real = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
    return real;
}

// The pipe that wakes the polls under way; {-1, -1} if it could not be made.
const int* failures_pipe() {
    static int ends[2] = {-1, -1};
    static const bool made = pipe2(ends, O_CLOEXEC | O_NONBLOCK) == 0;
    (void)made;
    return ends;
}

int failed() {
    errno = ENOMEM;
    return -1;
}

}  // namespace

namespace kelda::testing {

void fail_polls(bool on) {
    const int* ends = failures_pipe();
    if (on) {
        g_failing = true;
        const char byte = 1;
        while (write(ends[1], &byte, 1) < 0 && errno == EINTR) {
        }
        return;
    }
    char bytes[16];
    while (read(ends[0], bytes, sizeof bytes) > 0) {
    }
    g_failing = false;
}

}  // namespace kelda::testing

extern "C" int poll(pollfd* fds, nfds_t count, int timeout) {
    const Poll real = real_poll();
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    const int wake = failures_pipe()[0];
    if (wake < 0) return g_failing ? failed() : real(fds, count, timeout);
    std::vector<pollfd> all(fds, fds + count);
    all.push_back(pollfd{wake, POLLIN, 0});
    for (;;) {
        if (g_failing) return failed();
        const int ready = real(all.data(), all.size(), timeout);
        if (ready < 0) return ready;
        for (nfds_t i = 0; i < count; ++i) fds[i].revents = all[i].revents;
        if (!all[count].revents) return ready;
        if (g_failing) return failed();
        // Woken as the failures went off again: only the caller's own count.
        if (ready > 1) return ready - 1;
    }
}
