// Makes pthread_create fail as it does when the user's process limit is
// reached (EAGAIN), so that the tests can see a platform service that cannot
// start its thread: while the file that KELDA_FAIL_THREADS names exists (the
// end-to-end tests preload this as a library into the game and make and remove
// the file), or while fail_threads(true) is in force (the unit tests link it).
#include "support/thread_failures.h"

#include <dlfcn.h>
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>

namespace {

std::atomic<bool> g_failing{false};

}  // namespace

namespace kelda::testing {

void fail_threads(bool on) { g_failing = on; }

}  // namespace kelda::testing

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attr, void* (*start)(void*),
                              void* arg) noexcept {
    using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
    static const Create real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
    const char* flag = std::getenv("KELDA_FAIL_THREADS");
    if (g_failing || (flag && *flag && access(flag, F_OK) == 0)) return EAGAIN;
    return real ? real(thread, attr, start, arg) : ENOSYS;
}
