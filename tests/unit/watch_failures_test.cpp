// A pad watch whose poll() fails stops for good: it wakes its owner once
// more (the node watch as input would, the device watch with no name), says
// why, and takes no node from then on (its pads are read on the timer).
#include "desktop/linux/device_watch.h"
#include "desktop/linux/node_watch.h"

#include "support/poll_failures.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>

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
    {
        const testing::PollsFail failing;
        // Each watch polls again once something comes: a node to watch, a file made.
        ASSERT_TRUE(nodes.add(1, first[0]));
        const int made = open((scratch.path() + "/event0").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        ASSERT_GE(made, 0);
        close(made);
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

}  // namespace
}  // namespace kelda
