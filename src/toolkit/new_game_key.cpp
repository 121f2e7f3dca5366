#include "toolkit/new_game_key.h"

#include "toolkit/virtual_keys.h"

namespace kelda {

NewGameKey::Verdict NewGameKey::take(InputEvent& e) {
    using K = InputEvent::Kind;
    if ((e.kind != K::Key && e.kind != K::KeyUp) || e.vk != vk::kF2 || x_ < 0) return Verdict::Key;
    const bool down = e.kind == K::Key;
    if (down == down_) return Verdict::Drop;  // held: the platform's repeats, or a release never pressed
    down_ = down;
    e = InputEvent{};
    e.kind = down ? K::Press : K::Release;
    e.x = x_;
    e.y = y_;
    e.button = MouseButton::Left;
    return Verdict::Click;
}

}  // namespace kelda
