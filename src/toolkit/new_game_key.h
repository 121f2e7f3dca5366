// F2, the new-game key: a left press and a release on the new-game button,
// as a pad's Start is (pad_mapping.h), so that the game sees a click on GAME
// with its pressed look while the key is held, and never the key itself.
// Platform-free: the SDL and web backends pass every key event through it as
// they take it, on the event thread.
#pragma once

#include "toolkit/backend.h"

namespace kelda {

class NewGameKey {
public:
    // Where the key presses and releases the mouse: the new-game button's
    // centre in 1:1 client pixels. Until it is set (or with a negative x) F2
    // is a key like any other.
    void set_point(int x, int y) {
        x_ = x;
        y_ = y;
    }

    enum class Verdict { Key, Click, Drop };
    // A Key or KeyUp event as the platform made it. Key: not this key, `e` is
    // unchanged. Click: `e` is now the press or the release. Drop: a repeat
    // of the held key, which gives nothing.
    Verdict take(InputEvent& e);

private:
    int x_ = -1, y_ = -1;
    bool down_ = false;
};

}  // namespace kelda
