#include "desktop/pad_watches.h"

#include "desktop/linux/device_watch.h"
#include "desktop/linux/node_watch.h"

namespace kelda {

struct PadWatches::Watches {
    Woken woken;
    std::unique_ptr<DeviceWatch> devices;
    std::unique_ptr<NodeWatch> nodes;  // made for the first pad with a node
};

PadWatches::PadWatches(Woken woken) : watches_(std::make_unique<Watches>()) { watches_->woken = std::move(woken); }

PadWatches::~PadWatches() {
    watches_->devices.reset();  // their threads may be about to call back
    watches_->nodes.reset();
}

bool PadWatches::watch_devices(std::string& why, bool& look) {
    look = false;
    const Woken& woken = watches_->woken;
    watches_->devices = std::make_unique<DeviceWatch>(
        DeviceWatch::input_devices(), [&woken](const std::string&) { woken(Wake::DeviceCame, -1); },
        [&woken] { woken(Wake::DevicesFailed, -1); });
    if (watches_->devices->running()) return true;
    why = watches_->devices->failure();  // never tried again: the pads plugged in already still play
    watches_->devices.reset();
    return false;
}

bool PadWatches::watch_node(int32_t id, const char* path, std::string& why) {
    if (!path || path[0] != '/') return false;
    if (!watches_->nodes) {
        const Woken& woken = watches_->woken;
        watches_->nodes = std::make_unique<NodeWatch>([&woken] { woken(Wake::NodeInput, -1); },
                                                      [&woken](int gone) { woken(Wake::NodeGone, gone); },
                                                      NodeWatch::kQuietMs, [&woken] { woken(Wake::NodesFailed, -1); });
        if (!watches_->nodes->running()) why = watches_->nodes->failure();
    }
    return watches_->nodes->open(id, path);  // never, without the watch's thread
}

void PadWatches::forget_node(int32_t id) {
    if (watches_->nodes) watches_->nodes->remove(id);
}

std::string PadWatches::failure(Wake wake) const {
    if (wake == Wake::NodesFailed && watches_->nodes) return watches_->nodes->failure();
    if (wake == Wake::DevicesFailed && watches_->devices) return watches_->devices->failure();
    return {};
}

}  // namespace kelda
