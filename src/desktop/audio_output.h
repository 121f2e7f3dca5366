// The sound device behind the cue mixer, as the SDL backend runs it: opened
// after the first frame is on screen, paused while nothing sounds, closed
// after a few seconds of silence (an open device's thread wakes tens of times
// a second even when paused) and opened again, off the event thread, when the
// next cue is asked for. Every call but the opener's comes from the event
// thread.
//
// A device that cannot be opened is no lost device: the cue that asked for it
// goes unheard and a later cue tries again, at most once a second (a device
// missing at start, a headset unplugged during a pause, a device another
// program holds for itself). A device that was heard and then cannot be
// opened is told once on stderr ("sound is off"), and its return once. One
// that cannot be opened for want of a thread (the opener's own, or SDL's for
// the device: at the process limit, say) is told once as well, and the next
// cue tries again. A device that is removed while open (SDL's word) is
// closed, and the next cue opens the default one in its place.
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

    // The device's buffer, in samples: a cue starts within one buffer, and
    // the device's thread wakes once a buffer (`make bench` measures both).
    static constexpr int kBufferSamples = 512;
    // Silence this long closes the device. Steps come at most 450 ms apart in
    // play, and a drop's pause adds 500 ms: only a game that waits (before it
    // starts, paused, over) lets it go.
    static constexpr int64_t kCloseAfterMs = 2000;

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
    // SDL's word that audio device `which` has gone (SDL_AUDIODEVICEREMOVED).
    void removed(unsigned which);
    // The open device's id, 0 when none is open.
    unsigned device() const;

private:
    unsigned open_device();
    void close_device();
    void no_thread(const std::string& why);
    void begin_opening();
    void open_off_thread();
    void opened(int64_t now_ms);
    void say(const std::string& what) const;

    Mixer& mixer_;
    Notice notice_;
    bool told_ = false;  // of a missing thread
    bool started_ = false;
    bool available_ = false;  // SDL's audio side can be asked for a device: from start() on
    bool heard_ = false;      // a device has been open: its loss is worth a word
    bool off_told_ = false, back_told_ = false;
    bool off_ = false;        // sound is off since a device that was heard could not be opened
    int64_t failed_at_ = -1;  // when an opening last failed: the next waits a second
    mutable std::mutex mutex_;  // what follows: the opener thread sets it too
    unsigned device_ = 0;
    bool up_ = false;  // SDL's audio side is up
    bool paused_ = true;
    bool opening_ = false;
    bool done_ = false;  // the opener has finished: its outcome is to be taken in
    bool failed_ = false;      // the last opening failed, not for want of a thread
    bool threadless_ = false;  // the last opening failed for want of SDL's thread
    std::string why_;          // what SDL said when it failed
    std::thread opener_;
    int64_t silent_since_ = -1;
};

}  // namespace kelda
