// The device watch calls back for new files whose names a pad's device can
// have, in each folder it watches, also in a folder that comes only later,
// and for nothing else.
#include "desktop/linux/device_watch.h"

#include "support/arrivals.h"
#include "support/scratch_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

namespace kelda {
namespace {

using namespace std::chrono_literals;

TEST(DeviceWatch, CallsBackForDeviceNamesInTheWatchedFolders) {
    const testing::ScratchDir scratch("kelda-watch");
    ASSERT_TRUE(scratch.ok());
    const std::string dev = scratch.path(), input = dev + "/input";

    testing::Arrivals<std::string> seen;
    {
        DeviceWatch watch({{input, {"event", "js"}}, {dev, {"hidraw", "input"}}},
                          [&](const std::string& file) { seen.add(file); });
        // Each step makes a file and waits for the list of names called back
        // so far; a name that must not count is made before one that must, so
        // it would show first.
        struct Step {
            std::string make;  // a path; ending in / makes a folder
            std::vector<std::string> seen;
        };
        const Step steps[] = {
            {dev + "/tty9", {}},
            {dev + "/hidraw3", {"hidraw3"}},
            {input + "/", {"hidraw3", "input"}},  // the input folder comes, and is watched from now on
            {input + "/mouse0", {"hidraw3", "input"}},
            {input + "/event12", {"hidraw3", "input", "event12"}},
            {dev + "/event5", {"hidraw3", "input", "event12"}},  // not a name that counts in this folder
            {input + "/js0", {"hidraw3", "input", "event12", "js0"}},
        };
        for (const Step& s : steps) {
            SCOPED_TRACE(s.make);
            if (s.make.back() == '/')
                ASSERT_EQ(mkdir(s.make.c_str(), 0755), 0);
            else
                std::ofstream(s.make) << "";
            if (s.seen.empty()) continue;
            EXPECT_EQ(seen.copy_once(s.seen.size(), 5s), s.seen);
        }
    }
}

}  // namespace
}  // namespace kelda
