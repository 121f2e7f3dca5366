// The game's time while nobody can see it: a hidden page, a minimised
// window. Its clock is the platform's less every stretch out of sight, and
// stands still in one: no tick comes and no pause runs on meanwhile, and the
// game takes up again from the very moment it left, the stretch counting for
// nothing (no tick is merged for it). Each backend keeps one: the SDL
// backend tells it when the window is minimised or hidden and shown again,
// the web backend when the page is hidden and shown; both ask it for the
// game's time and for when a wait or a pause ends. The rules see nothing of
// it.
#pragma once

#include <cstdint>

namespace kelda {

class UnseenHold {
public:
    // The game's time at the platform's time `now` (both in ms).
    int64_t game_time(int64_t now) const { return unseen_ ? frozen_ : now - lost_; }
    // The platform's time at which a wait for the game's time `deadline`
    // ends: -1 (for input alone) when there is no deadline, and while unseen.
    int64_t platform_deadline(int64_t deadline) const { return unseen_ || deadline < 0 ? -1 : deadline + lost_; }
    bool unseen() const { return unseen_; }

    // Out of sight from the platform's time `now` on; nothing if it is already.
    void hide(int64_t now) {
        if (unseen_) return;
        frozen_ = now - lost_;
        unseen_ = true;
    }
    // In sight again at `now`: the stretch is left out for good.
    void show(int64_t now) {
        if (!unseen_) return;
        lost_ = now - frozen_;
        unseen_ = false;
    }

private:
    bool unseen_ = false;
    int64_t frozen_ = 0;  // the game's time as it went out of sight
    int64_t lost_ = 0;    // the platform's time spent out of sight, all told
};

}  // namespace kelda
