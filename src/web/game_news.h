// What the page's live region says as the game goes: a new game, the score
// (at each change, at most once a second), a dropped food and each miss
// mark, the misses wiped, a pause and the resume, the sound switched, and the
// end of the game with its score. The web entry hands it the state after the
// loop has handled what came, each time it is about to wait; what it returns
// the page announces once. Plain C++ with no rules in it: the native tests
// check it too.
#pragma once

#include <cstdint>
#include <string>

namespace kelda {

// The part of the game that a player sees or hears change.
struct GameView {
    bool playing = false, paused = false, sound = false;
    int score = 0;
    int drops = 0;  // two drops make a miss mark
};

class GameNews {
public:
    static constexpr int64_t kScoreEveryMs = 1000;

    // The news since the last call, in one sentence or more; empty when
    // there is none. The first call only takes note of the game as it is.
    std::string take(const GameView& now, int64_t now_ms);

private:
    bool started_ = false;
    GameView last_;
    int said_score_ = 0;
    int64_t said_score_at_ = 0;
};

}  // namespace kelda
