// What wakes the SDL gamepads when a pad has something to say, so that they
// need not read the pads on a timer: a watch on new input devices, and one
// on the open pads' device nodes. Made by the SDL gamepads when they start;
// their callbacks run on the watches' own threads. Linux watches with
// inotify and poll() (linux/pad_watches.cpp); elsewhere there is nothing to
// watch, and the pads are read on the timer (generic/pad_watches.cpp).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

namespace kelda {

class PadWatches {
public:
    // A watch that stops on an error wakes its owner once more, as a device
    // made or input on a node would: stopped() then says why.
    enum class Wake {
        DeviceCame,  // a device file was made: SDL sees the pad at a reading soon
        NodeInput,   // input on a pad's node: read the pads now
        NodeGone,    // a pad's node failed (the pad's id comes with it)
    };
    // Called back with `context` on a watch's thread.
    using Woken = void (*)(void* context, Wake wake, int32_t id);

    PadWatches(Woken woken, void* context);
    ~PadWatches();
    PadWatches(const PadWatches&) = delete;
    PadWatches& operator=(const PadWatches&) = delete;

    // Starts the watch on new devices. False with `why` when there is none:
    // then, if `look` is set, the pads' owner asks SDL now and then for new
    // pads itself (a system that tells of none); if not, pads plugged in from
    // now on go unseen.
    bool watch_devices(std::string& why, bool& look);
    // Watches the node at `path` for the pad `id`; false when it cannot be
    // watched (no node, or no watch): the pad is then read on the timer.
    // `why` is set, once, when the node watch itself could not start.
    bool watch_node(int32_t id, const char* path, std::string& why);
    // Stops watching the pad's node.
    void forget_node(int32_t id);
    // Why the watch that woke with `wake` (DeviceCame: the device watch,
    // NodeInput: the node watch) has stopped; null while it runs. Told once:
    // a stopped watch is not made again.
    const char* stopped(Wake wake);

    // What the system's twin keeps.
    struct Watches;

private:
    std::unique_ptr<Watches> watches_;
};

}  // namespace kelda
