// poll() failing on demand for the unit tests: see poll_failures.h.
#include "support/poll_failures.h"

#include <dlfcn.h>
#include <poll.h>

#include <atomic>
#include <cerrno>

namespace {

std::atomic<bool> g_failing{false};

}  // namespace

namespace kelda::testing {

void fail_polls(bool on) { g_failing = on; }

}  // namespace kelda::testing

extern "C" int poll(pollfd* fds, nfds_t count, int timeout) {
    using Poll = int (*)(pollfd*, nfds_t, int);
    static const Poll real = reinterpret_cast<Poll>(dlsym(RTLD_NEXT, "poll"));
    if (g_failing) {
        errno = ENOMEM;
        return -1;
    }
    return real ? real(fds, count, timeout) : (errno = ENOSYS, -1);
}
