// A pad watch whose poll() fails stops for good: it wakes its owner once
// more (the node watch as input would, the device watch with no name), says
// why, and takes no node from then on (its pads are read on the timer). The
// pads' role tells each stop once, and the SDL gamepads say it once.
#include "desktop/linux/device_watch.h"
#include "desktop/linux/node_watch.h"
#include "desktop/pad_watches.h"
#include "desktop/sdl_gamepad.h"

#include "support/poll_failures.h"
#include "support/scratch_dir.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace kelda {
namespace {

// Waits (at most 5 s, so that a fault fails the test rather than hangs it)
// until `count` reaches `n`.
void wait_for(const std::atomic<int>& count, int n) {
    for (int i = 0; i < 500 && count < n; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
}

TEST(WatchFailures, AWatchWhosePollFailsStopsSaysWhyAndTakesNoMoreNodes) {
    const testing::ScratchDir scratch("kelda-watch-failures");
    ASSERT_TRUE(scratch.ok());
    std::atomic<int> stopped{0};
    NodeWatch nodes([&] { ++stopped; }, [](int) {});
    DeviceWatch devices({{scratch.path(), {"event"}}}, [&](const std::string& name) { stopped += name.empty(); });
    ASSERT_TRUE(nodes.running());
    ASSERT_TRUE(devices.running());
    int first[2], second[2];
    ASSERT_EQ(pipe(first), 0);
    ASSERT_EQ(pipe(second), 0);
    ASSERT_TRUE(nodes.add(1, first[0]));  // a node watched as the watch stops
    {
        // Ends the poll() each watch sleeps in, or fails the one it comes to next.
        const testing::PollsFail failing;
        wait_for(stopped, 2);
    }
    EXPECT_EQ(stopped, 2) << "each watch wakes its owner once as it stops";
    EXPECT_FALSE(nodes.running());
    EXPECT_FALSE(devices.running());
    EXPECT_EQ(nodes.failure(), "stopped: Cannot allocate memory");
    EXPECT_EQ(devices.failure(), "stopped: Cannot allocate memory");
    EXPECT_FALSE(nodes.add(2, second[0])) << "a stopped watch takes no node: the pad is read on the timer";
    EXPECT_EQ(fcntl(second[0], F_GETFD), -1) << "and the node's descriptor is closed, not kept";
    for (int fd : {first[1], second[1]}) close(fd);
}

// The wake-ups that the pads' role gave, by kind.
struct Wakes {
    std::atomic<int> device{0}, node{0};
    static void woken(void* context, PadWatches::Wake wake, int32_t) {
        auto* self = static_cast<Wakes*>(context);
        if (wake == PadWatches::Wake::DeviceCame) ++self->device;
        if (wake == PadWatches::Wake::NodeInput) ++self->node;
    }
};

TEST(WatchFailures, ThePadsRoleTellsEachStoppedWatchOnceAndWatchesNoNodeAfter) {
    const testing::ScratchDir scratch("kelda-pad-watches");
    ASSERT_TRUE(scratch.ok());
    const std::string node = scratch / "event0";  // any file opens as a node would
    const int made = open(node.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
    ASSERT_GE(made, 0);
    close(made);
    Wakes wakes;
    PadWatches watches(&Wakes::woken, &wakes);
    std::string why;
    bool look = true;
    ASSERT_TRUE(watches.watch_devices(why, look)) << why;
    ASSERT_TRUE(watches.watch_node(1, node.c_str(), why)) << why;
    {
        const testing::PollsFail failing;  // each watch's poll() fails, under way or next
        for (int i = 0; i < 500 && (wakes.device < 1 || wakes.node < 1); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_FALSE(look) << "a device watch was had: the owner need not look for pads";
    EXPECT_TRUE(why.empty()) << "both watches started: " << why;
    ASSERT_EQ(wakes.device, 1);
    ASSERT_EQ(wakes.node, 1);
    using Wake = PadWatches::Wake;
    const struct {
        Wake wake;
        const char* what;
    } cases[] = {{Wake::DeviceCame, "the device watch"}, {Wake::NodeInput, "the node watch"}};
    for (const auto& c : cases) {
        const char* stopped = watches.stopped(c.wake);
        ASSERT_NE(stopped, nullptr) << c.what;
        EXPECT_STREQ(stopped, "stopped: Cannot allocate memory") << c.what;
        EXPECT_EQ(watches.stopped(c.wake), nullptr) << c.what << " is told once";
    }
    EXPECT_FALSE(watches.watch_node(2, node.c_str(), why)) << "no node watch again: the pad is read on the timer";
    EXPECT_TRUE(why.empty()) << "and nothing is said again: " << why;
    watches.forget_node(1);  // a pad of the stopped watch goes: nothing to forget
}

TEST(WatchFailures, TheGamepadsSayOnceThatTheDeviceWatchStopped) {
    std::vector<std::string> notices;
    SdlGamepads pads([&](const std::string& what) { notices.push_back(what); });
    ASSERT_EQ(SDL_Init(0), 0);
    SDL_Event wake{};
    bool woken = false;
    pads.start();
    ASSERT_TRUE(notices.empty()) << notices[0];
    {
        const testing::PollsFail failing;  // the device watch's poll() fails, under way or next
        for (int i = 0; i < 500 && !woken; ++i) {
            SDL_PumpEvents();
            woken = SDL_PeepEvents(&wake, 1, SDL_GETEVENT, SDL_USEREVENT, SDL_LASTEVENT) == 1;
            if (!woken) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
    }
    ASSERT_TRUE(woken) << "the stopping watch woke nobody";
    std::deque<InputEvent> out;
    EXPECT_TRUE(pads.take(wake, 0, out));
    EXPECT_TRUE(pads.take(wake, 0, out));  // a second wake-up of the same kind
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "gamepads plugged in from now on go unseen: the device watch stopped: Cannot allocate memory");
    EXPECT_TRUE(out.empty());
    SDL_Quit();
}

}  // namespace
}  // namespace kelda
