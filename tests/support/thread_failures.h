// No new thread can be started while this is on: pthread_create fails with
// EAGAIN (thread_failures.cpp, linked into the unit tests).
#pragma once

namespace kelda::testing {

void fail_threads(bool on);

// Holds thread starts failing for its scope.
class ThreadsFail {
public:
    ThreadsFail() { fail_threads(true); }
    ~ThreadsFail() { fail_threads(false); }
    ThreadsFail(const ThreadsFail&) = delete;
    ThreadsFail& operator=(const ThreadsFail&) = delete;
};

}  // namespace kelda::testing
