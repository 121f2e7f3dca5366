// Tells when input comes on the open gamepads' device nodes, so that the pads
// are read when they have something to say rather than on a timer: a thread
// that sleeps in poll() on descriptors of its own to each pad's node
// (/dev/input/eventN, /dev/hidrawN), reads and throws away what comes (SDL
// reads the pad through its own descriptor, which the kernel fills alike) and
// calls back. The SDL gamepads make one when the first pad with a node is
// opened, hand it each such pad's node and take it back when the pad goes.
//
// Calls back `input` at once when input comes after a quiet spell, then
// heeds no input for `quiet_ms`, so that a stream (a stick that jitters) wakes
// the game at most once in that time; what came meanwhile is told when the
// time is up. A node that hangs up or fails (its device pulled out) is closed
// and dropped at once, quiet or not, and `gone` is called back with its id.
// Nothing comes while no node has input. Both callbacks run on the watch's
// own thread; everything else is called from one other thread.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct pollfd;

namespace kelda {

class NodeWatch {
public:
    static constexpr int kQuietMs = 5;
    using Input = std::function<void()>;
    using Gone = std::function<void(int id)>;

    // When the watch ends on an error, `input` is called back once more:
    // the watch has then stopped, and `failure` says why.
    NodeWatch(Input input, Gone gone, int quiet_ms = kQuietMs);
    ~NodeWatch();
    NodeWatch(const NodeWatch&) = delete;
    NodeWatch& operator=(const NodeWatch&) = delete;

    // Opens `path` (absolute) read-only, without blocking, and watches it
    // under `id`. False if it cannot be opened or the watch has no thread.
    bool open(int id, const std::string& path);
    // Watches `fd`, which is the watch's from now on (it closes it, also when
    // this fails): a node opened as open() does, or in tests a pipe's end.
    bool add(int id, int fd);
    // Stops watching `id` (nothing if it is not watched); its descriptor is
    // closed by the watch's thread straight after.
    void remove(int id);
    // How many descriptors are watched.
    size_t size() const;
    // False when the watch could not start its thread or has stopped on an
    // error: every pad is then read on the timer, and `failure` says why.
    bool running() const { return running_; }
    const std::string& failure() const { return failure_; }

private:
    struct Node {
        int id;
        int fd;
    };
    void run();
    void poke();
    bool drain(int fd, bool& input);
    bool gather(std::vector<pollfd>& fds, std::vector<int>& ids, bool quiet);
    bool take(const std::vector<pollfd>& fds, const std::vector<int>& ids, bool& input, std::vector<int>& gone);

    Input input_;
    Gone gone_;
    const int quiet_ms_;
    mutable std::mutex mutex_;  // guards what follows
    std::vector<Node> nodes_;
    std::vector<int> closing_;  // removed, to be closed by the thread
    bool stopping_ = false;
    int poke_[2] = {-1, -1};  // wakes the thread to look at the list again
    std::string failure_;  // written before running_ goes false
    std::atomic<bool> running_{false};
    std::thread thread_;
};

}  // namespace kelda
