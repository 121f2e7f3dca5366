// The two cues' voices and their mixing. Players add a voice when they open and
// request it when the game asks for a cue; the audio device's callback renders
// from its own thread. One voice per player: a request while the voice still
// sounds does nothing, otherwise the cue starts again from its beginning.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

namespace kelda {

class Mixer {
public:
    // Every cue is converted once, at open, to this format, which is also what
    // the device is asked for: signed 16-bit native-endian mono.
    static constexpr int kRate = 44100;

    int add_voice(std::vector<int16_t> samples);
    void request(int voice);
    // Called on the requesting thread after each request, to wake the output.
    void set_wake(std::function<void()> wake) { wake_ = std::move(wake); }
    // Lets every sounding voice go unheard: a cue that no device can play.
    void silence();
    bool sounding(int voice) const;
    bool any_sounding() const;
    // Mixes every sounding voice into `out` (silence first) and moves them on.
    void render(int16_t* out, int frames);

private:
    struct Voice {
        std::vector<int16_t> samples;
        size_t pos = 0;
        bool playing = false;
    };
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    std::function<void()> wake_;
};

}  // namespace kelda
