/*
 * Turns the state changes of a pad into key and mouse events appended to the caller's list. What
 * is held is remembered in down_ and stick_, so repeated reports give nothing and release_all can
 * end each press that was sent.
 */
#include "toolkit/pad_mapping.h"

#include "toolkit/virtual_keys.h"

namespace kelda {

namespace {

using K = InputEvent::Kind;

InputEvent key(bool down, int code) {
    InputEvent e;
    e.kind = down ? K::Key : K::KeyUp;
    e.vk = code;
    return e;
}

InputEvent mouse(bool down, int x, int y) {
    InputEvent e;
    e.kind = down ? K::Press : K::Release;
    e.x = x;
    e.y = y;
    e.button = MouseButton::Left;
    return e;
}

// The key a button stands for; 0 for none.
int key_of(PadButton b) {
    switch (b) {
        case PadButton::DpadLeft: return vk::kLeft;
        case PadButton::DpadRight: return vk::kRight;
        case PadButton::South:
        case PadButton::East:
        case PadButton::West:
        case PadButton::North: return vk::kSpace;
        case PadButton::Back: return vk::kP;
        case PadButton::LeftShoulder:
        case PadButton::RightShoulder: return vk::kS;
        default: return 0;
    }
}

}  // namespace

void PadMapping::button(PadButton b, bool down, std::vector<InputEvent>& out) {
    const size_t i = static_cast<size_t>(b);
    if (down_[i] == down) return;
    if (b == PadButton::Start) {
        // Returning before down_ is set leaves an ignored Start unrecorded, so release_all sends
        // no stray release for it.
        if (start_x_ < 0) return;
        down_[i] = down;
        out.push_back(mouse(down, start_x_, start_y_));
        return;
    }
    const int code = key_of(b);
    // Likewise a button without a key is never marked down, so release_all finds a real code for
    // each one it lets go.
    if (!code) return;
    down_[i] = down;
    out.push_back(key(down, code));
}

void PadMapping::left_stick_x(int value, std::vector<InputEvent>& out) {
    int now = 0;
    // Between the two thresholds the previous state decides: 16000 pushes right, 12000 then keeps
    // it there and 8000 lets go, while 12000 reached from the centre gives nothing.
    if (value <= -kPushAt)
        now = -1;
    else if (value >= kPushAt)
        now = 1;
    else if (stick_ < 0 && value < -kBackAt)
        now = -1;  // still out to the left
    else if (stick_ > 0 && value > kBackAt)
        now = 1;
    if (now == stick_) return;
    // A swing straight from one side to the other releases the old arrow before pressing the new
    // one, so the two are not held together by the stick.
    if (stick_) out.push_back(key(false, stick_ < 0 ? vk::kLeft : vk::kRight));
    if (now) out.push_back(key(true, now < 0 ? vk::kLeft : vk::kRight));
    stick_ = now;
}

void PadMapping::release_all(std::vector<InputEvent>& out) {
    for (int i = 0; i < kButtons; ++i) {
        if (!down_[static_cast<size_t>(i)]) continue;
        const auto b = static_cast<PadButton>(i);
        down_[static_cast<size_t>(i)] = false;
        if (b == PadButton::Start)
            out.push_back(mouse(false, -1, -1));
        else
            out.push_back(key(false, key_of(b)));
    }
    // Zero lies in the dead zone, so this releases an arrow held by the stick and resets stick_.
    left_stick_x(0, out);
}

}  // namespace kelda
