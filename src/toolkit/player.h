// A cue player: one wave file, opened once while the window is built, asked
// to play by the game. A request returns at once; while the player still
// sounds it does nothing, otherwise the cue plays from its beginning. The
// platform's Cues does the opening and the sounding. Owned by Application;
// the form holds it as MediaPlayer1 / MediaPlayer2.
#pragma once

#include "toolkit/cues.h"

#include <string>
#include <vector>

namespace kelda {

struct TraceHook;

class MediaPlayer {
public:
    MediaPlayer(std::string name, std::string file, const TraceHook& trace)
        : name_(std::move(name)), file_(std::move(file)), trace_(trace) {}

    // Opens the player's wave file (named on its line of the window
    // description) from the first of `directories` that has it, checking
    // that it holds a playable cue. Throws StartupError naming the file.
    // Without cues (a platform with no sound side at all) the player opens
    // silent.
    void Open(const std::vector<std::string>& directories, Cues* cues);
    void Play();

    const std::string& Name() const { return name_; }
    const std::string& File() const { return file_; }
    bool IsOpen() const { return open_; }

private:
    std::string name_;
    std::string file_;
    const TraceHook& trace_;
    Cues* cues_ = nullptr;
    int voice_ = -1;
    bool open_ = false;
};

}  // namespace kelda
