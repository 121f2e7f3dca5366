#include "desktop/pad_watches.h"

namespace kelda {

// Nothing tells of new devices or of input on a pad (Windows among them):
// every pad is read on the timer, and the pads' owner asks SDL now and then
// whether a new one has come.
struct PadWatches::Watches {};

PadWatches::PadWatches(Woken, void*) {}
PadWatches::~PadWatches() = default;

bool PadWatches::watch_devices(std::string&, bool& look) {
    look = true;
    return false;
}

bool PadWatches::watch_node(int32_t, const char*, std::string&) { return false; }
void PadWatches::forget_node(int32_t) {}
const char* PadWatches::stopped(Wake) { return nullptr; }

}  // namespace kelda
