// The desktop's cues: wave files read from the first directory that has them,
// decoded once to the mixer's format and played as the mixer's voices, which
// the sound device renders. Owned by the SDL backend (and the soak's and the
// benchmarks' backends), which hand it to the players as their Cues.
#pragma once

#include "toolkit/cues.h"

namespace kelda {

class Mixer;

class MixerCues : public Cues {
public:
    explicit MixerCues(Mixer& mixer) : mixer_(mixer) {}

    int open(const std::vector<std::string>& directories, const std::string& file) override;
    bool missing(const std::vector<std::string>& directories, const std::string& file) override;
    void play(int voice) override;

private:
    Mixer& mixer_;
};

}  // namespace kelda
