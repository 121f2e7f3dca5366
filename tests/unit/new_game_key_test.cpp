// F2 as the platforms take it: a press on the new-game button while it is
// held, its repeats swallowed, the release when it comes up; every other key
// passes as it is, and F2 too before the button's place is known.
#include "toolkit/new_game_key.h"

#include "toolkit/virtual_keys.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelda {
namespace {

InputEvent key(bool down, int vk) {
    InputEvent e;
    e.kind = down ? InputEvent::Kind::Key : InputEvent::Kind::KeyUp;
    e.vk = vk;
    return e;
}

// What comes out of each key event, in words.
std::vector<std::string> taken(NewGameKey& f2, const std::vector<InputEvent>& in) {
    std::vector<std::string> out;
    for (InputEvent e : in) {
        switch (f2.take(e)) {
            case NewGameKey::Verdict::Drop: out.push_back("-"); break;
            case NewGameKey::Verdict::Key:
                out.push_back((e.kind == InputEvent::Kind::Key ? "key " : "keyup ") + std::to_string(e.vk));
                break;
            case NewGameKey::Verdict::Click:
                EXPECT_EQ(e.button, MouseButton::Left);
                out.push_back((e.kind == InputEvent::Kind::Press ? "press " : "release ") + std::to_string(e.x) + " " +
                              std::to_string(e.y));
                break;
        }
    }
    return out;
}

TEST(NewGameKey, F2ClicksTheNewGameButtonAndOtherKeysPass) {
    NewGameKey f2;
    f2.set_point(338, 32);
    EXPECT_EQ(taken(f2, {key(true, vk::kF2), key(true, vk::kF2), key(true, vk::kRight), key(false, vk::kRight),
                         key(true, vk::kF2), key(false, vk::kF2), key(false, vk::kF2), key(true, vk::kF2),
                         key(false, vk::kF2)}),
              (std::vector<std::string>{"press 338 32", "-", "key 39", "keyup 39", "-", "release 338 32", "-",
                                        "press 338 32", "release 338 32"}));
}

TEST(NewGameKey, BeforeThePlaceIsKnownF2IsAKey) {
    NewGameKey f2;
    EXPECT_EQ(taken(f2, {key(true, vk::kF2), key(false, vk::kF2)}),
              (std::vector<std::string>{"key 113", "keyup 113"}));
    f2.set_point(-1, 0);
    EXPECT_EQ(taken(f2, {key(true, vk::kF2)}), (std::vector<std::string>{"key 113"}));
}

}  // namespace
}  // namespace kelda
