// The sound device's life on SDL's dummy driver: paused in silence, closed
// after a long silence, opened again for the next cue, which then plays; a
// removed device replaced by the default one. (A device that cannot be
// opened and comes back: e2e/sound_return.sh, on the disk driver.)
#include "desktop/audio_output.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace kelda {
namespace {

// Waits (for real, but only as long as it takes) until the mixer has played the voice out.
bool played_out(Mixer& mixer, int voice) {
    for (int i = 0; i < 400 && mixer.sounding(voice); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return !mixer.sounding(voice);
}

TEST(AudioOutput, ClosesInLongSilenceAndReopensForTheNextCue) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that is always there, whatever the caller chose
    ASSERT_EQ(SDL_Init(0), 0);
    Mixer mixer;
    const int cue = mixer.add_voice(std::vector<int16_t>(441, 1000));
    {
        AudioOutput audio(mixer);
        audio.start();
        ASSERT_TRUE(audio.awake()) << "the dummy driver always has a device: " << SDL_GetError();

        mixer.request(cue);
        audio.settle(0);
        EXPECT_TRUE(played_out(mixer, cue)) << "an open device plays the cue";

        const int64_t quiet = AudioOutput::kCloseAfterMs;
        audio.settle(100);
        audio.settle(100 + quiet - 1);
        EXPECT_TRUE(audio.awake()) << "a short silence keeps the device";
        audio.settle(100 + quiet);
        EXPECT_FALSE(audio.awake()) << "a long silence closes it";

        mixer.request(cue);
        audio.settle(100 + quiet + 2000);
        EXPECT_TRUE(audio.awake()) << "a cue opens it again";
        EXPECT_TRUE(played_out(mixer, cue)) << "and the cue plays once it is open";
    }
    SDL_Quit();
}

TEST(AudioOutput, ARemovedDeviceIsReplacedByTheDefaultOneAtTheNextCue) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(0), 0);
    Mixer mixer;
    const int cue = mixer.add_voice(std::vector<int16_t>(441, 1000));
    {
        AudioOutput audio(mixer);
        audio.start();
        const unsigned first = audio.device();
        ASSERT_NE(first, 0u) << SDL_GetError();
        audio.removed(first + 100);
        EXPECT_EQ(audio.device(), first) << "another device's removal leaves this one be";
        audio.removed(first);
        EXPECT_EQ(audio.device(), 0u) << "the removed device is closed";
        EXPECT_FALSE(audio.awake());

        mixer.request(cue);
        audio.settle(0);
        EXPECT_TRUE(audio.awake()) << "the next cue opens the default device";
        EXPECT_TRUE(played_out(mixer, cue)) << "and plays on it";
        EXPECT_NE(audio.device(), 0u);
    }
    SDL_Quit();
}

}  // namespace
}  // namespace kelda
