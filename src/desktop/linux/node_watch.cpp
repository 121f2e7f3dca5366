#include "desktop/linux/node_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

namespace kelda {

namespace {

using Clock = std::chrono::steady_clock;

void close_all(std::vector<int>& fds) {
    for (int fd : fds) close(fd);
    fds.clear();
}

// Whole milliseconds from `now` until `then`, rounded up.
int ms_until(Clock::time_point then, Clock::time_point now) {
    const auto left = std::chrono::duration_cast<std::chrono::microseconds>(then - now).count();
    return static_cast<int>((left + 999) / 1000);
}

// Reads the pokes waiting on the pipe's end `fd`, to throw them away.
void empty(int fd) {
    char bytes[64];
    while (read(fd, bytes, sizeof bytes) > 0) {
    }
}

}  // namespace

NodeWatch::NodeWatch(Input input, Gone gone, int quiet_ms)
    : input_(std::move(input)), gone_(std::move(gone)), quiet_ms_(std::max(quiet_ms, 0)) {
    // Without a thread every pad is read on the timer.
    if (pipe2(poke_, O_CLOEXEC | O_NONBLOCK) != 0) {
        failure_ = std::string("no pipe to wake its thread: ") + std::strerror(errno);
        poke_[0] = poke_[1] = -1;
        return;
    }
    try {
        running_ = true;
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error& e) {  // at the process limit, say
        running_ = false;
        failure_ = std::string("cannot start its thread: ") + e.code().message();
    }
}

NodeWatch::~NodeWatch() {
    if (thread_.joinable()) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        poke();
        thread_.join();
    }
    for (const Node& node : nodes_) close(node.fd);
    close_all(closing_);
    for (int fd : poke_)
        if (fd >= 0) close(fd);
}

bool NodeWatch::open(int id, const std::string& path) {
    if (!running() || path.empty() || path[0] != '/') return false;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    return fd >= 0 && add(id, fd);
}

bool NodeWatch::add(int id, int fd) {
    if (fd < 0) return false;
    if (!running()) {
        close(fd);
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        nodes_.push_back({id, fd});
    }
    poke();
    return true;
}

void NodeWatch::remove(int id) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = std::find_if(nodes_.begin(), nodes_.end(), [id](const Node& n) { return n.id == id; });
        if (it == nodes_.end()) return;
        // Closed by the thread, which may be polling it: its number is not
        // given out again before the thread has let go of it.
        closing_.push_back(it->fd);
        nodes_.erase(it);
    }
    poke();
}

size_t NodeWatch::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return nodes_.size();
}

void NodeWatch::poke() {
    const char byte = 1;
    while (write(poke_[1], &byte, 1) < 0 && errno == EINTR) {
    }
    // A full pipe (EAGAIN) is pokes enough.
}

// Reads all that waits on `fd` and throws it away; false when the node has
// hung up (end of file) or fails (ENODEV once its device is pulled out).
bool NodeWatch::drain(int fd, bool& input) {
    char buffer[4096];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n > 0) {
            input = true;
            continue;
        }
        if (n == 0) return false;
        if (errno == EINTR) continue;
        return errno == EAGAIN || errno == EWOULDBLOCK;
    }
}

// The descriptors to poll next: the poke pipe's, then every node's. In the
// quiet spell a node is polled for nothing: poll() still tells of its hanging
// up or failing. False once the watch is stopping.
bool NodeWatch::gather(std::vector<pollfd>& fds, std::vector<int>& ids, bool quiet) {
    fds.assign(1, pollfd{poke_[0], POLLIN, 0});
    ids.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return false;
    close_all(closing_);
    for (const Node& node : nodes_) {
        fds.push_back(pollfd{node.fd, static_cast<short>(quiet ? 0 : POLLIN), 0});
        ids.push_back(node.id);
    }
    return true;
}

// What poll() said of each node: input is drained (and `input` set), a node
// that hung up or failed is closed, dropped and put in `gone`. False once the
// watch is stopping.
bool NodeWatch::take(const std::vector<pollfd>& fds, const std::vector<int>& ids, bool& input,
                     std::vector<int>& gone) {
    gone.clear();
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return false;
    for (size_t i = 1; i < fds.size(); ++i) {
        const short r = fds[i].revents;
        if (!r) continue;
        const int id = ids[i - 1];
        // Removed since it was polled: it is in closing_, not ours to read.
        auto it = std::find_if(nodes_.begin(), nodes_.end(), [id](const Node& n) { return n.id == id; });
        if (it == nodes_.end()) continue;
        bool alive = !(r & (POLLERR | POLLNVAL));
        if (alive) alive = (r & POLLIN) ? drain(it->fd, input) : !(r & POLLHUP);
        if (alive) continue;
        close(it->fd);
        nodes_.erase(it);
        gone.push_back(id);
    }
    return true;
}

void NodeWatch::run() {
    std::vector<pollfd> fds;
    std::vector<int> ids;  // of fds[1...]
    std::vector<int> gone;
    Clock::time_point heed_from = Clock::now();  // input is not heeded before then
    for (;;) {
        const Clock::time_point now = Clock::now();
        const bool quiet = now < heed_from;
        if (!gather(fds, ids, quiet)) return;
        if (poll(fds.data(), fds.size(), quiet ? ms_until(heed_from, now) : -1) < 0) {
            if (errno == EINTR) continue;
            // The thread ends on an error: the watch says so, and is
            // stopped for good.
            failure_ = std::string("stopped: ") + std::strerror(errno);
            running_ = false;
            input_();
            return;
        }
        if (fds[0].revents) empty(poke_[0]);
        bool input = false;
        if (!take(fds, ids, input, gone)) return;
        if (input) {
            heed_from = Clock::now() + std::chrono::milliseconds(quiet_ms_);
            input_();
        }
        for (int id : gone) gone_(id);
    }
}

}  // namespace kelda
