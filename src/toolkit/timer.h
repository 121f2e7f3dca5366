// The game timer: a period, an on/off switch and the grid its ticks fall on.
// The form enables and disables it; Application asks it whether a tick is due
// and takes the tick. Ticks never queue: at most one waits at any time.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace kelda {

class TTimer {
public:
    TTimer(std::string name, int interval_ms, std::function<int64_t()> clock)
        : name_(std::move(name)), interval_(interval_ms), clock_(std::move(clock)) {}

    // Enabling a stopped timer starts its grid now: ticks fall due one full
    // interval later and every interval after. Enabling a running timer keeps
    // its old rhythm. Disabling drops a tick that was waiting.
    void SetEnabled(bool enabled) {
        if (enabled && !enabled_) {
            origin_ = clock_();
            next_due_ = origin_ + interval_;
        }
        enabled_ = enabled;
    }
    bool Enabled() const { return enabled_; }
    const std::string& Name() const { return name_; }

    bool due(int64_t now) const { return enabled_ && now >= next_due_; }
    int64_t next_due() const { return next_due_; }
    // Takes the waiting tick: every tick that fell due up to `now` merges into
    // it, and the next one falls on the first grid point after `now`.
    void take(int64_t now) { next_due_ = origin_ + interval_ * ((now - origin_) / interval_ + 1); }

private:
    std::string name_;
    int interval_;
    std::function<int64_t()> clock_;
    bool enabled_ = false;
    int64_t origin_ = 0;
    int64_t next_due_ = 0;
};

}  // namespace kelda
