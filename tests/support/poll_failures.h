// Makes poll() fail with ENOMEM while it is on, as a watch's poll() may fail
// in earnest (poll_failures.cpp, linked into the unit tests). Turning it on
// also ends the polls under way at that moment with the failure, so a test
// starts its watches first, sees them running, and then fails their polls:
// each watch's next poll fails, whether it is asleep in one or not yet there.
#pragma once

namespace kelda::testing {

void fail_polls(bool on);

// Holds poll() failing for its scope.
class PollsFail {
public:
    PollsFail() { fail_polls(true); }
    ~PollsFail() { fail_polls(false); }
    PollsFail(const PollsFail&) = delete;
    PollsFail& operator=(const PollsFail&) = delete;
};

}  // namespace kelda::testing
