// What a pad's controls stand for, with no pad and no SDL: sequences of
// buttons and stick positions and the key and mouse events they must give.
// The stick has a dead zone with a margin, one press per push and never a
// stream; a pad that goes lets go of what it held, Start without a click.
#include "toolkit/pad_mapping.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kelda {
namespace {

// Turns an event into one short string, so that a whole sequence can be compared at once and a
// failure prints readably. The mouse button and the double-click flag are left out, so the test
// checks them apart. A kind that no control should give becomes "?", which matches no expected
// entry and so fails the case.
std::string words(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::Key: return "key " + std::to_string(e.vk);
        case K::KeyUp: return "keyup " + std::to_string(e.vk);
        case K::Press: return "press " + std::to_string(e.x) + " " + std::to_string(e.y);
        case K::Release: return "release " + std::to_string(e.x) + " " + std::to_string(e.y);
        default: return "?";
    }
}

// One input: a button down ("+"), up ("-"), the stick at a value ("x"), or
// the pad gone ("gone").
struct Input {
    // Picks the call made on the mapping; a string other than these four would be skipped without
    // an error.
    const char* what;
    PadButton button;
    // Read for "x" only, as `button` is for "+" and "-" only; the other rows just fill the place.
    int value;
};
struct Case {
    const char* name;
    std::vector<Input> inputs;
    // What all the inputs give together, in order. An input that must give nothing shows only by
    // the lack of an extra entry.
    std::vector<std::string> events;
};

// Fills the button's place in stick and "gone" rows, where it is not read.
constexpr PadButton kNone = PadButton::Other;

TEST(PadMapping, ControlsGiveTheirKeysAndClicks) {
    // The stick rows pin both edges of the margin: -15999 gives nothing, -16000 presses 37, -8001
    // still holds it and -8000 lets go. On the right, 12000 keeps a held key but does not press
    // one again after 7999 let it go. A fling from 32767 to -32768 gives "keyup 39" before "key
    // 37", so the two directions are never held together. When the pad goes, the releases do not
    // follow the order of the presses: 39, Start, 32, 37 went down, but 32, Start, 39, 37 come up,
    // the stick's key last. The second "gone" finds nothing held and adds nothing.
    const Case cases[] = {
        {"the d-pad is the arrow keys, release included",
         {{"+", PadButton::DpadLeft, 0}, {"-", PadButton::DpadLeft, 0}, {"+", PadButton::DpadRight, 0},
          {"-", PadButton::DpadRight, 0}},
         {"key 37", "keyup 37", "key 39", "keyup 39"}},
        {"a button reported down twice is one press; up twice, one release",
         {{"+", PadButton::DpadRight, 0}, {"+", PadButton::DpadRight, 0}, {"-", PadButton::DpadRight, 0},
          {"-", PadButton::DpadRight, 0}},
         {"key 39", "keyup 39"}},
        {"every face button is the space bar",
         {{"+", PadButton::South, 0}, {"+", PadButton::East, 0}, {"-", PadButton::South, 0}, {"+", PadButton::West, 0},
          {"+", PadButton::North, 0}, {"-", PadButton::East, 0}, {"-", PadButton::West, 0}, {"-", PadButton::North, 0}},
         {"key 32", "key 32", "keyup 32", "key 32", "key 32", "keyup 32", "keyup 32", "keyup 32"}},
        {"Start presses and releases the mouse on the new-game button",
         {{"+", PadButton::Start, 0}, {"-", PadButton::Start, 0}},
         {"press 338 32", "release 338 32"}},
        {"Back is P, either shoulder S",
         {{"+", PadButton::Back, 0}, {"-", PadButton::Back, 0}, {"+", PadButton::LeftShoulder, 0},
          {"-", PadButton::LeftShoulder, 0}, {"+", PadButton::RightShoulder, 0}, {"-", PadButton::RightShoulder, 0}},
         {"key 80", "keyup 80", "key 83", "keyup 83", "key 83", "keyup 83"}},
        {"the other controls stand for nothing",
         {{"+", PadButton::Guide, 0}, {"+", PadButton::DpadUp, 0}, {"+", PadButton::DpadDown, 0},
          {"+", PadButton::LeftStick, 0}, {"+", PadButton::RightStick, 0}, {"+", PadButton::Other, 0},
          {"-", PadButton::Guide, 0}, {"-", PadButton::DpadUp, 0}},
         {}},
        {"the stick: one press when pushed out, however far and however long",
         {{"x", kNone, -15999}, {"x", kNone, -16000}, {"x", kNone, -20000}, {"x", kNone, -32768}, {"x", kNone, -16000},
          {"x", kNone, -8001}, {"x", kNone, -8000}, {"x", kNone, 0}},
         {"key 37", "keyup 37"}},
        {"the stick to the right, and back through the margin",
         {{"x", kNone, 16000}, {"x", kNone, 12000}, {"x", kNone, 16500}, {"x", kNone, 7999}, {"x", kNone, 12000},
          {"x", kNone, 15999}},
         {"key 39", "keyup 39"}},
        {"the stick flung from one side to the other in one move",
         {{"x", kNone, 32767}, {"x", kNone, -32768}, {"x", kNone, 20000}, {"x", kNone, 100}},
         {"key 39", "keyup 39", "key 37", "keyup 37", "key 39", "keyup 39"}},
        {"from the left straight into the right's margin lets go of left",
         {{"x", kNone, -20000}, {"x", kNone, 10000}, {"x", kNone, 16000}},
         {"key 37", "keyup 37", "key 39"}},
        {"the stick and the d-pad are separate pushes",
         {{"+", PadButton::DpadLeft, 0}, {"x", kNone, -20000}, {"-", PadButton::DpadLeft, 0}, {"x", kNone, 0}},
         {"key 37", "key 37", "keyup 37", "keyup 37"}},
        {"the pad gone: keys let go, Start let go away from the button, the stick centred",
         {{"+", PadButton::DpadRight, 0}, {"+", PadButton::Start, 0}, {"+", PadButton::South, 0},
          {"x", kNone, -20000}, {"gone", kNone, 0}, {"gone", kNone, 0}},
         {"key 39", "press 338 32", "key 32", "key 37", "keyup 32", "release -1 -1", "keyup 39", "keyup 37"}},
        {"after it went, a button is pressed afresh",
         {{"+", PadButton::Back, 0}, {"gone", kNone, 0}, {"+", PadButton::Back, 0}},
         {"key 80", "keyup 80", "key 80"}},
    };
    for (const Case& c : cases) {
        // A new mapping for each case, since some end with a button still down. The point is where
        // Start must click, and the expected "press 338 32" repeats it.
        PadMapping pad(338, 32);
        // Never cleared between inputs: each call appends its events, if it has any.
        std::vector<InputEvent> out;
        for (const Input& in : c.inputs) {
            // A std::string, so that the comparisons below are of the text and not of pointers.
            const std::string what = in.what;
            if (what == "+" || what == "-") pad.button(in.button, what == "+", out);
            if (what == "x") pad.left_stick_x(in.value, out);
            if (what == "gone") pad.release_all(out);
        }
        std::vector<std::string> got;
        for (const InputEvent& e : out) got.push_back(words(e));
        EXPECT_EQ(got, c.events) << c.name;
        // Checks what `words` leaves out, for mouse events only. Start's press must be a plain
        // left one, and so must its release, also the one at -1 -1 when the pad goes.
        for (const InputEvent& e : out)
            if (e.kind == InputEvent::Kind::Press || e.kind == InputEvent::Kind::Release) {
                EXPECT_EQ(e.button, MouseButton::Left) << c.name;
                EXPECT_FALSE(e.double_click) << c.name;
            }
    }
}

TEST(PadMapping, StartDoesNothingWithoutANewGameButton) {
    // With -1, -1 for the point there is no button to click.
    PadMapping pad(-1, -1);
    std::vector<InputEvent> out;
    pad.button(PadButton::Start, true, out);
    pad.button(PadButton::Start, false, out);
    // Start must not count as held after its press was dropped, or this would give a release
    // without a press.
    pad.release_all(out);
    // One check covers all three calls, as `out` gathers whatever any of them gave.
    EXPECT_TRUE(out.empty());
}

}  // namespace
}  // namespace kelda
