#include "desktop/audio_output.h"

#include "desktop/quiet_sound.h"

#include <SDL.h>

#include <cstring>
#include <system_error>

namespace kelda {

namespace {

// After an opening fails, the next waits this long: a cue every 450 ms of
// play need not ask the system for a device at every one.
constexpr int64_t kRetryAfterMs = 1000;

// What SDL says when the device opens but its thread does not start.
constexpr const char* kNoAudioThread = "Couldn't create audio thread";

bool no_audio_thread() { return std::strcmp(SDL_GetError(), kNoAudioThread) == 0; }

void audio_callback(void* mixer, Uint8* stream, int len) {
    static_cast<Mixer*>(mixer)->render(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(sizeof(int16_t)));
}

}  // namespace

AudioOutput::~AudioOutput() {
    if (opener_.joinable()) opener_.join();
    close_device();
    if (up_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

unsigned AudioOutput::open_device() {
    SDL_AudioSpec want{};
    want.freq = Mixer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = kBufferSamples;
    want.callback = audio_callback;
    want.userdata = &mixer_;
    return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);  // the default device, opened paused
}

void AudioOutput::close_device() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    paused_ = true;
}

void AudioOutput::start() {
    if (started_) return;
    started_ = true;
    quiet_sound_library();
    available_ = true;  // from now on a cue may ask for the device, whatever comes of this first try
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound for now: the next cue looks again
    up_ = true;
    const unsigned device = open_device();
    if (!device && no_audio_thread()) {  // a device is there: the next cue tries again
        no_thread(kNoAudioThread);
        return;
    }
    if (!device) {
        // Without this SDL's ALSA driver keeps a thread that looks for sound
        // cards ten times a second for as long as the game runs; a later cue
        // brings the audio side up again to look.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        up_ = false;
        return;
    }
    heard_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    device_ = device;
}

void AudioOutput::settle(int64_t now_ms) {
    if (!available_) return;
    const bool sounding = mixer_.any_sounding();
    std::unique_lock<std::mutex> lock(mutex_);
    if (opening_) return;  // the opener runs the device as soon as it has it
    if (done_) {
        done_ = false;
        lock.unlock();
        opened(now_ms);
        return;
    }
    if (!device_) {
        if (!sounding) return;
        lock.unlock();
        if (failed_at_ >= 0 && now_ms - failed_at_ < kRetryAfterMs) {
            mixer_.silence();  // too soon to ask again: this cue goes unheard
            return;
        }
        begin_opening();
        silent_since_ = -1;
        return;
    }
    if (sounding) {
        silent_since_ = -1;
        if (paused_) SDL_PauseAudioDevice(device_, 0);
        paused_ = false;
        return;
    }
    if (!paused_) SDL_PauseAudioDevice(device_, 1);
    paused_ = true;
    if (silent_since_ < 0) silent_since_ = now_ms;
    if (now_ms - silent_since_ >= kCloseAfterMs) {
        lock.unlock();
        close_device();
        silent_since_ = -1;
    }
}

// A cue for a closed device: the device is opened off the event thread
// (bringing SDL's audio side up first when it is down); the cue plays from
// its beginning once the device is there.
void AudioOutput::begin_opening() {
    if (opener_.joinable()) opener_.join();
    std::unique_lock<std::mutex> lock(mutex_);
    opening_ = true;
    lock.unlock();
    try {
        opener_ = std::thread([this] {
            open_off_thread();
            // SDL keeps each thread's own data (the text SDL_GetError reads
            // among it) in storage that it frees as its own threads end; this
            // thread is ours, so it hands that storage back itself.
            SDL_TLSCleanup();
        });
    } catch (const std::system_error& e) {
        lock.lock();
        opening_ = false;
        lock.unlock();
        no_thread(e.code().message());
    }
}

// The opener thread's work: brings SDL's audio side up when it is down, opens
// the device and leaves the outcome for opened() on the event thread.
void AudioOutput::open_off_thread() {
    bool up;
    {
        std::lock_guard<std::mutex> reading(mutex_);
        up = up_;
    }
    const bool brought_up = !up && SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
    const unsigned device = up || brought_up ? open_device() : 0;
    const std::string why = device ? std::string() : std::string(SDL_GetError());
    const bool threadless = !device && why == kNoAudioThread;
    if (!device && brought_up && !threadless) SDL_QuitSubSystem(SDL_INIT_AUDIO);  // as at start
    std::lock_guard<std::mutex> opened(mutex_);
    up_ = up || (brought_up && (device || threadless));
    device_ = device;
    paused_ = !device;
    failed_ = !device && !threadless;
    threadless_ = threadless;
    why_ = why;
    if (device) SDL_PauseAudioDevice(device, 0);
    opening_ = false;
    done_ = true;
}

// What came of an opening, taken in on the event thread.
void AudioOutput::opened(int64_t now_ms) {
    std::unique_lock<std::mutex> lock(mutex_);
    const bool open = device_ != 0, failed = failed_, threadless = threadless_;
    const std::string why = why_;
    lock.unlock();
    if (threadless) return no_thread(kNoAudioThread);
    if (failed) {
        failed_at_ = now_ms;
        mixer_.silence();  // the cue that asked goes unheard, rather than late
        if (heard_ && !off_) {
            off_ = true;
            if (!off_told_) {
                off_told_ = true;
                say("sound is off: the sound device cannot be opened" + (why.empty() ? "" : " (" + why + ")") +
                    "; a later cue tries again, once a second at most");
            }
        }
        return;
    }
    if (!open) return;
    failed_at_ = -1;
    heard_ = true;
    if (off_) {
        off_ = false;
        if (!back_told_) {
            back_told_ = true;
            say("sound is back: the sound device opened again");
        }
    }
}

void AudioOutput::removed(unsigned which) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!device_ || device_ != which) return;
    SDL_CloseAudioDevice(device_);  // the next cue opens the default device in its place
    device_ = 0;
    paused_ = true;
}

unsigned AudioOutput::device() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return device_;
}

void AudioOutput::say(const std::string& what) const {
    if (notice_) notice_(what);
}

// The cue that wanted the device goes unheard, so that the next one asks
// again; the first time, the game says why.
void AudioOutput::no_thread(const std::string& why) {
    mixer_.silence();
    if (told_) return;
    told_ = true;
    say("no sound for now: the sound device needs a thread, and none can be started (" + why +
        "); the next cue tries again");
}

bool AudioOutput::awake() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return device_ != 0 || opening_ || done_;
}

}  // namespace kelda
