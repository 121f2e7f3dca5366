// A cue player: one wave file, opened once while the window is built, asked
// to play by the game. A request returns at once; while the player still
// sounds it does nothing, otherwise the cue plays from its beginning. Owned by
// Application; the form holds it as MediaPlayer1 / MediaPlayer2.
#pragma once

#include <stdexcept>
#include <string>
#include <vector>

namespace kelda {

class Mixer;
struct TraceHook;

// A start-up failure: the program reports it and ends with exit code 1.
struct StartupError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class MediaPlayer {
public:
    MediaPlayer(std::string name, std::string file, const TraceHook& trace)
        : name_(std::move(name)), file_(std::move(file)), trace_(trace) {}

    // Opens FileName from the first of `directories` that has it, checking that
    // it holds a playable cue. Throws StartupError naming the file.
    void Open(const std::vector<std::string>& directories, Mixer* mixer);
    void Play();

    const std::string& Name() const { return name_; }
    bool IsOpen() const { return voice_ >= 0; }

private:
    std::string name_;
    std::string file_;
    const TraceHook& trace_;
    Mixer* mixer_ = nullptr;
    int voice_ = -1;
};

}  // namespace kelda
