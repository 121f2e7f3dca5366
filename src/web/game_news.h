// What the page's live region tells as the game goes: a new game, the score
// (at each change, at most once a second), a dropped food and each miss
// mark, the misses wiped, a pause and the resume, the sound switched, and the
// end of the game with its score. The web entry hands it the state after the
// loop has handled what came, each time it is about to wait; the page words
// what it gives (web_backend.js) and says it once. Plain C++ with no rules in
// it: the native tests check it too.
#pragma once

#include "web/page_event.h"

#include <cstdint>

namespace kelda {

// The part of the game that a player sees or hears change.
struct GameView {
    bool playing = false, paused = false, sound = false;
    int score = 0;
    int drops = 0;  // two drops make a miss mark
};

// What changed: bits of page::News, with the score (for kScore and kOver)
// and the miss mark's number (for kMiss).
struct NewsItems {
    unsigned what = 0;
    int score = 0;
    int mark = 0;
};

class GameNews {
public:
    static constexpr int64_t kScoreEveryMs = 1000;

    // The news since the last call; `what` is 0 when there is none. The
    // first call only takes note of the game as it is.
    NewsItems take(const GameView& now, int64_t now_ms);

private:
    bool started_ = false;
    GameView last_;
    int said_score_ = 0;
    int64_t said_score_at_ = 0;
};

}  // namespace kelda
