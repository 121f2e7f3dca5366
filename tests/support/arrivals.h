// What one thread hands another, in the order it came: a watch's callbacks,
// a loop's trace lines. Tests and benchmarks add from the watched side and
// wait, on their own, until so many have come, for a time at most, so that a
// fault fails the run rather than hangs it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace kelda::testing {

template <typename T>
class Arrivals {
public:
    void add(T item) {
        std::lock_guard<std::mutex> lock(mutex_);
        items_.push_back(std::move(item));
        came_.notify_all();
    }
    // True once `n` have come; false if `limit` passed first.
    bool wait_for(size_t n, std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        return came_.wait_for(lock, limit, [&] { return items_.size() >= n; });
    }
    // All that came, taken once `n` have (or when `limit` passed) under the
    // same lock, so that nothing slips in between.
    std::vector<T> copy_once(size_t n, std::chrono::milliseconds limit) {
        std::unique_lock<std::mutex> lock(mutex_);
        came_.wait_for(lock, limit, [&] { return items_.size() >= n; });
        return items_;
    }
    std::vector<T> copy() {
        std::lock_guard<std::mutex> lock(mutex_);
        return items_;
    }
    size_t size() {
        std::lock_guard<std::mutex> lock(mutex_);
        return items_.size();
    }

private:
    std::mutex mutex_;
    std::condition_variable came_;
    std::vector<T> items_;
};

}  // namespace kelda::testing
