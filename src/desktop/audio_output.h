// The sound device behind the cue mixer, as the SDL backend runs it: opened
// after the first frame is on screen, paused while nothing sounds, closed
// after a few seconds of silence (an open device's thread wakes tens of times
// a second even when paused) and opened again, off the event thread, when the
// next cue is asked for. Every call but the opener's comes from the event
// thread.
#pragma once

#include "desktop/mixer.h"

#include <cstdint>
#include <mutex>
#include <thread>

namespace kelda {

class AudioOutput {
public:
    explicit AudioOutput(Mixer& mixer) : mixer_(mixer) {}
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Brings up SDL's audio side and opens the device; without one the game
    // stays silent and nothing here runs again.
    void start();
    // Runs the device while a cue sounds, pauses it in silence, closes it after
    // a long silence and reopens it for the next cue.
    void settle(int64_t now_ms);
    // True while the device is open or opening: the loop looks in again soon,
    // so that it can pause and close it.
    bool awake() const;

private:
    unsigned open_device();
    void close_device();

    Mixer& mixer_;
    bool started_ = false;
    bool available_ = false;  // SDL's audio side came up and had a device once
    mutable std::mutex mutex_;  // device_, paused_, opening_, lost_: the opener thread sets them too
    unsigned device_ = 0;
    bool paused_ = true;
    bool opening_ = false;
    bool lost_ = false;  // a reopening failed: the device has gone, the game goes on silent
    std::thread opener_;
    int64_t silent_since_ = -1;
};

}  // namespace kelda
