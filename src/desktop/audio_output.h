// The sound device behind the cue mixer, as the SDL backend runs it: opened
// after the first frame is on screen, paused while nothing sounds, closed
// after a few seconds of silence (an open device's thread wakes tens of times
// a second even when paused) and opened again, off the event thread, when the
// next cue is asked for. Every call but the opener's comes from the event
// thread.
//
// A device that cannot be opened for want of a thread (the opener's own, or
// SDL's for the device: at the process limit, say) is no lost device: the
// cue that asked for it goes unheard, the game hears once on stderr why, and
// the next cue tries again.
#pragma once

#include "desktop/mixer.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace kelda {

class AudioOutput {
public:
    // How the one notice of a missing thread is given.
    using Notice = std::function<void(const std::string&)>;

    explicit AudioOutput(Mixer& mixer, Notice notice = {}) : mixer_(mixer), notice_(std::move(notice)) {}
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
    void no_thread(const std::string& why);

    Mixer& mixer_;
    Notice notice_;
    bool told_ = false;  // of a missing thread
    bool started_ = false;
    bool available_ = false;  // SDL's audio side came up and had a device once
    mutable std::mutex mutex_;  // device_, paused_, opening_, lost_: the opener thread sets them too
    unsigned device_ = 0;
    bool paused_ = true;
    bool opening_ = false;
    bool lost_ = false;  // a reopening failed: the device has gone, the game goes on silent
    bool threadless_ = false;  // a reopening failed for want of SDL's thread: tried again at the next cue
    std::thread opener_;
    int64_t silent_since_ = -1;
};

}  // namespace kelda
