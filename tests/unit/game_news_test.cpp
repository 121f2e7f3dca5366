// What the page's live region is given to tell, step by step through a
// game: each change once, the score at most once a second (a score held back
// is told later, or with a pause), the misses and their wiping, and the end
// with the score. (The page's words for them: the browser tests.)
#include "web/game_news.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelda {
namespace {

struct Step {
    int64_t at;
    GameView view;
    const char* said;
};

// playing, paused, sound, score, drops
constexpr GameView kShown{false, false, true, 0, 0};

// The news in short words, in the order that the page tells them.
std::string words(const NewsItems& n) {
    struct Bit {
        unsigned bit;
        const char* word;
    };
    const Bit bits[] = {{page::kNewGame, "New game."}, {page::kDropped, "A food dropped."}, {page::kMiss, "Miss"},
                        {page::kWiped, "The misses are wiped."}, {page::kOver, "Game over."}, {page::kScore, "Score"},
                        {page::kPaused, "Paused."}, {page::kPlaying, "Playing."}, {page::kSoundOn, "Sound on."},
                        {page::kSoundOff, "Sound off."}};
    std::string out;
    for (const Bit& b : bits) {
        if (!(n.what & b.bit)) continue;
        if (!out.empty()) out += ' ';
        out += b.word;
        if (b.bit == page::kMiss) out += " " + std::to_string(n.mark) + " of 3.";
        if (b.bit == page::kOver) out += " Score " + std::to_string(n.score) + ".";
        if (b.bit == page::kScore) out += " " + std::to_string(n.score) + ".";
    }
    return out;
}

void expect_news(const char* what, const std::vector<Step>& steps) {
    GameNews news;
    EXPECT_EQ(words(news.take(kShown, 0)), "") << what << ": the first look";
    for (const Step& s : steps) EXPECT_EQ(words(news.take(s.view, s.at)), s.said) << what << ", at " << s.at << " ms";
}

TEST(GameNews, AGameToldOnceForEachChange) {
    expect_news("a whole game", {
        {100, {false, false, true, 0, 0}, ""},
        {500, {true, false, true, 0, 0}, "New game."},
        {600, {true, false, true, 0, 0}, ""},
        {3700, {true, false, true, 1, 0}, "Score 1."},
        {4100, {true, false, true, 1, 1}, "A food dropped."},
        {9000, {true, false, true, 1, 2}, "Miss 1 of 3."},
        {9100, {true, true, true, 1, 2}, "Paused."},
        {9200, {true, true, false, 1, 2}, "Sound off."},
        {9300, {true, false, true, 1, 2}, "Playing. Sound on."},
        {20000, {false, false, true, 7, 6}, "Game over. Score 7."},
        {20100, {false, true, true, 7, 6}, ""},
        {21000, {true, false, true, 0, 0}, "New game."},
    });
}

TEST(GameNews, TheScoreAtMostOnceASecond) {
    expect_news("scores in quick succession", {
        {0, {true, false, true, 0, 0}, "New game."},
        {1000, {true, false, true, 1, 0}, "Score 1."},
        {1400, {true, false, true, 2, 0}, ""},
        {1900, {true, false, true, 3, 0}, ""},
        {2000, {true, false, true, 3, 0}, "Score 3."},
        {2300, {true, false, true, 4, 0}, ""},
        {2400, {true, true, true, 4, 0}, "Score 4. Paused."},
        {5000, {true, false, true, 4, 0}, "Playing."},
    });
}

TEST(GameNews, MissesWipedAndAGameStartedOverAreTold) {
    expect_news("a wipe, then GAME in play", {
        {0, {true, false, true, 0, 0}, "New game."},
        {5000, {true, false, true, 199, 3}, "A food dropped. Score 199."},
        {6000, {true, false, true, 200, 0}, "The misses are wiped. Score 200."},
        {7000, {true, false, true, 0, 0}, "New game."},
        {7100, {true, false, true, 0, 1}, "A food dropped."},
        {8000, {true, false, true, 0, 0}, "New game."},
    });
}

TEST(GameNews, BeforeAGameOnlyTheSoundIsTold) {
    expect_news("P and S before the first game", {
        {100, {false, true, true, 0, 0}, ""},
        {200, {false, false, false, 0, 0}, "Sound off."},
    });
}

}  // namespace
}  // namespace kelda
