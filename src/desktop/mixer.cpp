/*
 * Keeps a list of voices that one thread starts and another plays out. A request rewinds a voice
 * and marks it playing; each render moves it on and clears the mark at its end. One mutex guards
 * the list and the voices' state.
 */
#include "desktop/mixer.h"

#include <SDL.h>

#include <cstring>

namespace kelda {

int Mixer::add_voice(std::vector<int16_t> samples) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Voices are never removed, so the returned index stays valid as long as the mixer.
    voices_.push_back(Voice{std::move(samples), 0, false});
    return static_cast<int>(voices_.size()) - 1;
}

void Mixer::request(int voice) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Voice& v = voices_.at(static_cast<size_t>(voice));
        if (v.playing) return;  // still sounding: carries on, no restart
        v.pos = 0;
        v.playing = !v.samples.empty();
    }
    // Called after the lock is released, so the callback may itself ask any_sounding, which takes
    // the same non-recursive mutex.
    if (wake_) wake_();
}

void Mixer::silence() {
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_) v.playing = false;
}

bool Mixer::sounding(int voice) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return voices_.at(static_cast<size_t>(voice)).playing;
}

bool Mixer::any_sounding() const {
    std::lock_guard<std::mutex> lock(mutex_);
    for (const Voice& v : voices_)
        if (v.playing) return true;
    return false;
}

void Mixer::render(int16_t* out, int frames) {
    // SDL_MixAudioFormat adds to what the buffer holds, so it must start as silence.
    std::memset(out, 0, static_cast<size_t>(frames) * sizeof(int16_t));
    std::lock_guard<std::mutex> lock(mutex_);
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        // With 100 samples left and 441 frames asked for, 100 are mixed and the rest gets nothing
        // from this voice.
        size_t n = std::min(static_cast<size_t>(frames), v.samples.size() - v.pos);
        SDL_MixAudioFormat(reinterpret_cast<Uint8*>(out),
                           reinterpret_cast<const Uint8*>(v.samples.data() + v.pos), AUDIO_S16SYS,
                           static_cast<Uint32>(n * sizeof(int16_t)), SDL_MIX_MAXVOLUME);
        v.pos += n;
        if (v.pos >= v.samples.size()) v.playing = false;  // at the end: the next request rewinds
    }
}

}  // namespace kelda
