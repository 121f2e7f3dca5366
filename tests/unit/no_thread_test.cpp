// The optional services of the desktop when no thread can be started (the
// process limit reached): each one fails soft. The watches do not start and
// say why; the pads then say so once and play on; the sound device lets the
// cue that wanted it go unheard, says so once, does not keep the loop awake,
// and opens at the first cue after threads can be started again.
#include "desktop/audio_output.h"
#include "desktop/linux/device_watch.h"
#include "desktop/linux/node_watch.h"
#include "desktop/sdl_gamepad.h"

#include "support/scratch_dir.h"
#include "support/thread_failures.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace kelda {
namespace {

using testing::ThreadsFail;

bool played_out(Mixer& mixer, int voice) {
    for (int i = 0; i < 400 && mixer.sounding(voice); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !mixer.sounding(voice);
}

TEST(NoThread, TheWatchesDoNotStartAndSayWhy) {
    const testing::ScratchDir scratch("kelda-no-thread");
    ASSERT_TRUE(scratch.ok());
    const ThreadsFail no_threads;
    bool called = false;
    DeviceWatch devices({{scratch.path(), {"event"}}}, [&](const std::string&) { called = true; });
    EXPECT_FALSE(devices.running());
    EXPECT_EQ(devices.failure(), "cannot start its thread: Resource temporarily unavailable");

    NodeWatch nodes([&] { called = true; }, [&](int) { called = true; });
    EXPECT_FALSE(nodes.running());
    EXPECT_EQ(nodes.failure(), "cannot start its thread: Resource temporarily unavailable");
    int pipe_ends[2];
    ASSERT_EQ(pipe(pipe_ends), 0);
    EXPECT_FALSE(nodes.add(1, pipe_ends[0])) << "no thread to watch it: the pad is read on the timer";
    EXPECT_EQ(nodes.size(), 0u);
    EXPECT_EQ(fcntl(pipe_ends[0], F_GETFD), -1) << "the node's descriptor was closed, not kept";
    close(pipe_ends[1]);
    EXPECT_FALSE(called);
}

TEST(NoThread, ThePadsPlayOnWithoutTheirWatchAndSaySoOnce) {
    std::vector<std::string> notices;
    SdlGamepads pads([&](const std::string& what) { notices.push_back(what); });
    ASSERT_EQ(SDL_Init(0), 0);
    {
        const ThreadsFail no_threads;
        pads.start();
    }
    pads.start();  // started once: the watch is not tried again
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0], "gamepads plugged in from now on go unseen: the device watch cannot start its thread: "
                          "Resource temporarily unavailable");
    EXPECT_EQ(pads.next_update_ms(), -1) << "no pad: the pads do not wake the loop";
    SDL_Quit();
}

TEST(NoThread, TheSoundLetsTheCueGoSaysSoOnceAndOpensForTheFirstCueAfter) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that is always there
    ASSERT_EQ(SDL_Init(0), 0);
    Mixer mixer;
    const int cue = mixer.add_voice(std::vector<int16_t>(441, 1000));
    // The device closed in silence and reopened for a cue (the opener's
    // thread cannot start), or opened at start-up (SDL's own thread for the
    // device cannot).
    for (const bool at_start : {false, true}) {
        SCOPED_TRACE(at_start ? "at start-up" : "reopening");
        std::vector<std::string> notices;
        AudioOutput audio(mixer, [&](const std::string& what) { notices.push_back(what); });
        int64_t now = 0;
        if (at_start) {
            const ThreadsFail no_threads;
            audio.start();
        } else {
            audio.start();
            ASSERT_TRUE(audio.awake()) << SDL_GetError();
            audio.settle(now += 100);
            audio.settle(now += 3000);
            ASSERT_FALSE(audio.awake()) << "closed after a long silence";
        }
        {
            const ThreadsFail no_threads;
            for (int i = 0; i < 3; ++i) {
                mixer.request(cue);
                audio.settle(now += 450);
                EXPECT_FALSE(mixer.sounding(cue)) << "the cue went unheard";
                EXPECT_FALSE(audio.awake()) << "nothing keeps the loop awake";
            }
        }
        ASSERT_EQ(notices.size(), 1u) << "said once";
        EXPECT_NE(notices[0].find("no sound for now"), std::string::npos) << notices[0];
        EXPECT_NE(notices[0].find("the next cue tries again"), std::string::npos) << notices[0];
        mixer.request(cue);
        audio.settle(now += 450);
        EXPECT_TRUE(audio.awake()) << "the next cue opens the device";
        EXPECT_TRUE(played_out(mixer, cue)) << "and plays";
    }
    SDL_Quit();
}

}  // namespace
}  // namespace kelda
