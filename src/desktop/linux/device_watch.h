// Tells when an input device may have been plugged in, without looking again
// and again: a thread that sleeps on the kernel's notices (inotify) of new
// files in the device folders and calls back for names that a pad's device
// can have. The SDL gamepads use it so that a game that waits with no pad
// plugged in does not wake at all, yet sees a pad plugged in during play.
// The callback runs on the watch's own thread.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace kelda {

class DeviceWatch {
public:
    struct Folder {
        std::string path;                   // need not exist yet: it is watched once it does
        std::vector<std::string> prefixes;  // the names that count, by their beginning
    };
    // Also called back, once and with no name, when the watch ends on an
    // error: it has then stopped, and `failure` says why.
    using Changed = std::function<void(const std::string& name)>;

    DeviceWatch(std::vector<Folder> folders, Changed changed);
    ~DeviceWatch();
    DeviceWatch(const DeviceWatch&) = delete;
    DeviceWatch& operator=(const DeviceWatch&) = delete;

    // The folders of Linux's input devices: evdev and joystick nodes, and the
    // raw HID nodes that SDL reads some pads through.
    static std::vector<Folder> input_devices();

    // False when the watch could not start (no inotify, no thread) or has
    // stopped on an error: it then never calls back, and `failure` says why.
    bool running() const { return running_; }
    const std::string& failure() const { return failure_; }

private:
    void run();
    void watch_new_folders();

    std::vector<Folder> folders_;
    std::vector<int> watches_;  // by folder; -1 while it is not watched
    Changed changed_;
    int inotify_ = -1;
    int stop_[2] = {-1, -1};
    std::string failure_;  // written before running_ goes false
    std::atomic<bool> running_{false};
    std::thread thread_;
};

}  // namespace kelda
