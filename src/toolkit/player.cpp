/*
 * Keeps the voice number that Open gets from the cues; without one, Play at most traces the
 * request.
 */
#include "toolkit/player.h"

#include "toolkit/trace.h"

namespace kelda {

void MediaPlayer::Open(const std::vector<std::string>& directories, Cues* cues) {
    if (cues) voice_ = cues->open(directories, file_);
    cues_ = cues;
    open_ = true;
}

void MediaPlayer::Play() {
    if (trace_.on()) trace_.action("cue " + name_);
    if (cues_ && voice_ >= 0) cues_->play(voice_);
}

}  // namespace kelda
