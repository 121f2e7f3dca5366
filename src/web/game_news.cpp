#include "web/game_news.h"

namespace kelda {

namespace {

constexpr int kMarks = 3;  // the miss marks; the sixth drop ends the game

void add(std::string& news, const std::string& sentence) {
    if (!news.empty()) news += ' ';
    news += sentence;
}

}  // namespace

std::string GameNews::take(const GameView& now, int64_t now_ms) {
    if (!started_) {
        started_ = true;
        last_ = now;
        said_score_ = now.score;
        return {};
    }
    const GameView was = last_;
    last_ = now;
    std::string news;
    // A new game: play begins, or starts over from no score and no drop.
    const bool fresh = now.playing && now.score == 0 && now.drops == 0 &&
                       (!was.playing || was.score != 0 || was.drops != 0);
    if (fresh) {
        add(news, "New game.");
        said_score_ = 0;
        said_score_at_ = now_ms;
    }
    const bool over = was.playing && !now.playing;
    if (!fresh && now.drops > was.drops && !over) {
        if (now.drops % 2)
            add(news, "A food dropped.");
        else
            add(news, "Miss " + std::to_string(now.drops / 2) + " of " + std::to_string(kMarks) + ".");
    }
    if (!fresh && was.drops > 0 && now.drops == 0 && now.playing) add(news, "The misses are wiped.");
    const bool pausing = now.playing && was.playing && now.paused != was.paused;
    if (over) {
        add(news, "Game over. Score " + std::to_string(now.score) + ".");
        said_score_ = now.score;
    } else if (now.score != said_score_ && (pausing || now_ms - said_score_at_ >= kScoreEveryMs)) {
        add(news, "Score " + std::to_string(now.score) + ".");
        said_score_ = now.score;
        said_score_at_ = now_ms;
    }
    if (pausing) add(news, now.paused ? "Paused." : "Playing.");
    if (now.sound != was.sound) add(news, now.sound ? "Sound on." : "Sound off.");
    return news;
}

}  // namespace kelda
