/*
 * Compares the game's state with that of the call before and gives the differences as page bits.
 * last_ moves on at each call, but the told score only when a score is told or a new game starts,
 * so a score held back stays pending for a later call.
 */
#include "web/game_news.h"

namespace kelda {

NewsItems GameNews::take(const GameView& now, int64_t now_ms) {
    NewsItems news;
    if (!started_) {
        started_ = true;
        last_ = now;
        said_score_ = now.score;
        return news;
    }
    const GameView was = last_;
    last_ = now;
    // A new game: play begins, or starts over from no score and no drop.
    const bool fresh = now.playing && now.score == 0 && now.drops == 0 &&
                       (!was.playing || was.score != 0 || was.drops != 0);
    if (fresh) {
        news.what |= page::kNewGame;
        said_score_ = 0;
        said_score_at_ = now_ms;
    }
    const bool over = was.playing && !now.playing;
    // Two drops make a mark: a third drop gives kDropped, a fourth gives kMiss with mark 2.
    if (!fresh && now.drops > was.drops && !over) {
        if (now.drops % 2) {
            news.what |= page::kDropped;
        } else {
            news.what |= page::kMiss;
            news.mark = now.drops / 2;
        }
    }
    if (!fresh && was.drops > 0 && now.drops == 0 && now.playing) news.what |= page::kWiped;
    const bool pausing = now.playing && was.playing && now.paused != was.paused;
    // A score told at 5000 ms holds back a change at 5400 until a call at 6000 or later, unless a
    // pause, a resume or the end comes first.
    if (over || (now.score != said_score_ && (pausing || now_ms - said_score_at_ >= kScoreEveryMs))) {
        news.what |= over ? page::kOver : page::kScore;
        news.score = now.score;
        said_score_ = now.score;
        said_score_at_ = now_ms;
    }
    if (pausing) news.what |= now.paused ? page::kPaused : page::kPlaying;
    if (now.sound != was.sound) news.what |= now.sound ? page::kSoundOn : page::kSoundOff;
    return news;
}

}  // namespace kelda
