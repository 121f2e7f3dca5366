#include "desktop/linux/device_watch.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <system_error>

namespace kelda {

namespace {

constexpr uint32_t kNotices = IN_CREATE | IN_ATTRIB | IN_MOVED_TO;

bool starts_with(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0; }

// One notice: a folder that has gone is watched again if it comes back; a new
// name in a watched folder is told when it begins as a pad's device can.
void take(const inotify_event& notice, const std::vector<DeviceWatch::Folder>& folders, std::vector<int>& watches,
          const DeviceWatch::Changed& changed) {
    if (notice.mask & IN_IGNORED) {
        for (int& wd : watches)
            if (wd == notice.wd) wd = -1;
        return;
    }
    if (!notice.len) return;
    const std::string name(notice.name);
    for (size_t i = 0; i < folders.size(); ++i) {
        if (watches[i] != notice.wd) continue;
        for (const std::string& prefix : folders[i].prefixes)
            if (starts_with(name, prefix)) {
                changed(name);
                break;
            }
    }
}

}  // namespace

std::vector<DeviceWatch::Folder> DeviceWatch::input_devices() {
    return {{"/dev/input", {"event", "js"}}, {"/dev", {"hidraw", "input"}}};
}

DeviceWatch::DeviceWatch(std::vector<Folder> folders, Changed changed)
    : folders_(std::move(folders)), watches_(folders_.size(), -1), changed_(std::move(changed)) {
    // Without notices or a thread of its own, pads plugged in later go unseen.
    inotify_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (inotify_ < 0 || pipe2(stop_, O_CLOEXEC) != 0) {
        failure_ = std::string("gets no notices of new devices: ") + std::strerror(errno);
        return;
    }
    watch_new_folders();
    try {
        running_ = true;
        thread_ = std::thread([this] { run(); });
    } catch (const std::system_error& e) {  // at the process limit, say
        running_ = false;
        failure_ = std::string("cannot start its thread: ") + e.code().message();
    }
}

DeviceWatch::~DeviceWatch() {
    if (thread_.joinable()) {
        const char stop = 1;
        while (write(stop_[1], &stop, 1) < 0 && errno == EINTR) {
        }
        thread_.join();
    }
    for (int fd : {inotify_, stop_[0], stop_[1]})
        if (fd >= 0) close(fd);
}

void DeviceWatch::watch_new_folders() {
    for (size_t i = 0; i < folders_.size(); ++i)
        if (watches_[i] < 0) watches_[i] = inotify_add_watch(inotify_, folders_[i].path.c_str(), kNotices);
}

void DeviceWatch::run() {
    alignas(inotify_event) char buffer[16 * (sizeof(inotify_event) + NAME_MAX + 1)];
    for (;;) {
        pollfd fds[2] = {{inotify_, POLLIN, 0}, {stop_[0], POLLIN, 0}};
        if (poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            // The thread ends on an error: the watch says so, and is
            // stopped for good.
            failure_ = std::string("stopped: ") + std::strerror(errno);
            running_ = false;
            changed_(std::string());
            return;
        }
        if (fds[1].revents) return;
        const ssize_t n = read(inotify_, buffer, sizeof buffer);
        if (n <= 0) continue;
        // A folder made just now, such as the first /dev/input, is watched
        // before anyone hears of it, so nothing made in it from then on is missed.
        watch_new_folders();
        for (ssize_t at = 0; at < n;) {
            const auto* notice = reinterpret_cast<const inotify_event*>(buffer + at);
            at += static_cast<ssize_t>(sizeof(inotify_event) + notice->len);
            take(*notice, folders_, watches_, changed_);
        }
    }
}

}  // namespace kelda
