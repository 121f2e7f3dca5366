#include "desktop/pad_watches.h"

#include "desktop/linux/device_watch.h"
#include "desktop/linux/node_watch.h"

namespace kelda {

struct PadWatches::Watches {
    Woken woken;
    void* context;
    std::unique_ptr<DeviceWatch> devices;
    std::unique_ptr<NodeWatch> nodes;  // made for the first pad with a node
    std::string failure;               // of a watch that has stopped
    bool nodes_failed = false;         // the node watch stopped: not made again
};

namespace {

using Watches = PadWatches::Watches;
using Wake = PadWatches::Wake;

std::unique_ptr<DeviceWatch> devices(const Watches& w) {
    return std::make_unique<DeviceWatch>(DeviceWatch::input_devices(),
                                         [&w](const std::string&) { w.woken(w.context, Wake::DeviceCame, -1); });
}

std::unique_ptr<NodeWatch> nodes(const Watches& w) {
    return std::make_unique<NodeWatch>([&w] { w.woken(w.context, Wake::NodeInput, -1); },
                                       [&w](int gone) { w.woken(w.context, Wake::NodeGone, gone); });
}

}  // namespace

PadWatches::PadWatches(Woken woken, void* context) : watches_(new Watches{woken, context, nullptr, nullptr, {}}) {}

PadWatches::~PadWatches() {
    watches_->devices.reset();  // their threads may be about to call back
    watches_->nodes.reset();
}

bool PadWatches::watch_devices(std::string& why, bool& look) {
    look = false;
    watches_->devices = devices(*watches_);
    if (watches_->devices->running()) return true;
    why = watches_->devices->failure();  // never tried again: the pads plugged in already still play
    watches_->devices.reset();
    return false;
}

bool PadWatches::watch_node(int32_t id, const char* path, std::string& why) {
    if (!path || path[0] != '/' || watches_->nodes_failed) return false;
    if (!watches_->nodes) {
        watches_->nodes = nodes(*watches_);
        if (!watches_->nodes->running()) why = watches_->nodes->failure();
    }
    return watches_->nodes->open(id, path);  // never, without the watch's thread
}

void PadWatches::forget_node(int32_t id) {
    if (watches_->nodes) watches_->nodes->remove(id);
}

// A stopped watch is let go (its thread has ended), with what it said.
const char* PadWatches::stopped(Wake wake) {
    std::unique_ptr<DeviceWatch>& devices = watches_->devices;
    std::unique_ptr<NodeWatch>& nodes = watches_->nodes;
    if (wake == Wake::DeviceCame && devices && !devices->running()) {
        watches_->failure = devices->failure();
        devices.reset();
        return watches_->failure.c_str();
    }
    if (wake == Wake::NodeInput && nodes && !nodes->running()) {
        watches_->failure = nodes->failure();
        nodes.reset();
        watches_->nodes_failed = true;
        return watches_->failure.c_str();
    }
    return nullptr;
}

}  // namespace kelda
