// The sound side of a platform as the cue players see it: a cue is opened
// once by its file name while the window is built, and from then on played by
// its voice. Each backend that has sound gives one: the desktop's reads the
// wave files beside the program and mixes them on the sound device
// (MixerCues), the web's fetches them from beside the page and plays them
// with the browser's audio (WebBackend). MediaPlayer is the only caller.
#pragma once

#include <string>
#include <vector>

namespace kelda {

class Cues {
public:
    virtual ~Cues() = default;

    // Opens `file` from the first of `directories` that has it and checks that
    // it holds a playable cue; returns the cue's voice. Throws StartupError
    // naming the file.
    virtual int open(const std::vector<std::string>& directories, const std::string& file) = 0;
    // Whether `file` is in none of `directories`: only looked for, never
    // opened, so that a failed start can name in one message every cue that
    // is missing, not only the first. A platform that cannot tell says no.
    virtual bool missing(const std::vector<std::string>& directories, const std::string& file) {
        (void)directories, (void)file;
        return false;
    }
    // Starts the voice from its beginning, unless it still sounds: then it
    // carries on and nothing is added. Returns at once.
    virtual void play(int voice) = 0;
};

}  // namespace kelda
