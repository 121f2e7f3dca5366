#include "desktop/audio_output.h"

#include "desktop/quiet_sound.h"

#include <SDL.h>

#include <cstring>
#include <system_error>

namespace kelda {

namespace {

// Silence this long closes the device. Steps come at most 450 ms apart in
// play, so only a game that waits (before it starts, paused, over) lets it go.
constexpr int64_t kCloseAfterMs = 3000;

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
    if (started_ && available_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

unsigned AudioOutput::open_device() {
    SDL_AudioSpec want{};
    want.freq = Mixer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    // A buffer of 1024 samples: a cue starts within one buffer, prompt enough,
    // and the device's thread wakes half as often as with 512 (`make bench`
    // measures what an open device costs).
    want.samples = 1024;
    want.callback = audio_callback;
    want.userdata = &mixer_;
    return SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);  // opens paused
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
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound here: the game runs silent
    const unsigned device = open_device();
    if (!device && no_audio_thread()) {  // a device is there: the next cue tries again
        available_ = true;
        no_thread(kNoAudioThread);
        return;
    }
    if (!device) {
        // Without this SDL's ALSA driver keeps a thread that looks for sound
        // cards ten times a second for as long as the game runs.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    available_ = true;
    std::lock_guard<std::mutex> lock(mutex_);
    device_ = device;
}

void AudioOutput::settle(int64_t now_ms) {
    if (!available_) return;
    const bool sounding = mixer_.any_sounding();
    std::unique_lock<std::mutex> lock(mutex_);
    if (opening_) return;  // the opener runs the device as soon as it has it
    if (threadless_) {
        threadless_ = false;
        lock.unlock();
        no_thread(kNoAudioThread);
        return;
    }
    if (lost_) {
        available_ = false;
        return;
    }
    if (!device_) {
        if (!sounding) return;
        // A cue for a closed device: open it off the event thread; the cue
        // plays from its beginning once the device is there.
        opening_ = true;
        lock.unlock();
        if (opener_.joinable()) opener_.join();
        try {
            opener_ = std::thread([this] {
                const unsigned device = open_device();
                const bool threadless = !device && no_audio_thread();
                std::lock_guard<std::mutex> opened(mutex_);
                device_ = device;
                paused_ = !device;
                lost_ = !device && !threadless;
                threadless_ = threadless;
                if (device) SDL_PauseAudioDevice(device, 0);
                opening_ = false;
            });
        } catch (const std::system_error& e) {
            lock.lock();
            opening_ = false;
            lock.unlock();
            no_thread(e.code().message());
        }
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

// The cue that wanted the device goes unheard, so that the next one asks
// again; the first time, the game says why.
void AudioOutput::no_thread(const std::string& why) {
    mixer_.silence();
    if (told_) return;
    told_ = true;
    if (notice_) notice_("no sound for now: the sound device needs a thread, and none can be started (" + why +
                         "); the next cue tries again");
}

bool AudioOutput::awake() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return device_ != 0 || opening_;
}

}  // namespace kelda
