// What a gamepad's controls stand for: each is a key or a mouse event of the
// window, so the game and the trace of a run see the pad as keys and clicks.
// The d-pad and the left stick are the Left and Right arrow keys (the stick
// with a dead zone: one press when it is pushed out, the release when it comes
// back, never a stream), the four face buttons are the space bar, Start is a
// left press and release on the new-game button (so a click, with its pressed
// look), Back is P, and either shoulder button is S. Platform-free: the SDL
// backend feeds it one pad's buttons and stick and queues what comes out.
#pragma once

#include "toolkit/backend.h"

#include <bitset>
#include <vector>

namespace kelda {

enum class PadButton {
    South, East, West, North,  // the face buttons, by their place
    Back, Guide, Start,
    LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight,
    Other,
};

class PadMapping {
public:
    // A stick axis runs from -32768 to 32767: it is pushed out beyond kPushAt
    // and back once within kBackAt, so that a stick resting near the edge of
    // the dead zone does not chatter.
    static constexpr int kPushAt = 16000, kBackAt = 8000;

    // (start_x, start_y): where Start presses and releases the mouse, the
    // centre of the new-game button in 1:1 client pixels; with a negative x
    // Start does nothing.
    PadMapping(int start_x, int start_y) : start_x_(start_x), start_y_(start_y) {}

    // A button went down or up. A press of a button already down, or a release
    // of one that is up, gives nothing.
    void button(PadButton b, bool down, std::vector<InputEvent>& out);
    // The left stick's horizontal axis moved to `value`.
    void left_stick_x(int value, std::vector<InputEvent>& out);
    // The pad has gone: what it held is let go. A Start held is let go away
    // from the button, so that it does not click.
    void release_all(std::vector<InputEvent>& out);

private:
    static constexpr int kButtons = static_cast<int>(PadButton::Other) + 1;
    int start_x_, start_y_;
    std::bitset<kButtons> down_;
    int stick_ = 0;  // -1 pushed left, +1 pushed right, 0 in the dead zone
};

}  // namespace kelda
