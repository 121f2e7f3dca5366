// A gamepad end to end: SDL's virtual pad, of a game-controller type, plugged
// into the real backend (on SDL's dummy video driver) under the real game and
// loop. Every control reaches the game as the key or mouse event it stands
// for, in the trace as that event, the stick once per push, and a pad pulled
// out while a control is held lets it go.
#include "assets/embedded.h"
#include "main.h"
#include "support/arrivals.h"
#include "support/virtual_pad.h"
#include "toolkit/application.h"
#include "desktop/sdl_backend.h"
#include "toolkit/window_description.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace kelda {
namespace {

using namespace std::chrono_literals;

// The events the loop dispatched (ticks and the start left out) and the
// handlers they called; shared with the thread that works the pad.
class SharedLog : public Tracer {
public:
    void begin_event(int64_t, const std::string& words) override {
        in_event_ = words != "tick" && words != "start";
        if (!in_event_) return;
        event_ = words;
        events_.add(words);
    }
    void action(const std::string& line) override {
        if (in_event_) actions_.add(event_ + ": " + line);
    }
    void end_event() override {}

    // Waits until `n` events have come, for at most `limit`.
    bool wait_for(size_t n, std::chrono::milliseconds limit = 5s) { return events_.wait_for(n, limit); }
    std::vector<std::string> events() { return events_.copy(); }
    std::vector<std::string> actions() { return actions_.copy(); }

private:
    // Only the loop's thread sees these two.
    bool in_event_ = false;
    std::string event_;
    testing::Arrivals<std::string> events_, actions_;
};

// While the pad is pulled out, SDL lets its held buttons go one by one on the
// thread that pulls it, and only then marks it gone. This watch holds that
// thread a moment after each let-go, so that the game's thread surely takes
// the first one while the pad still looks plugged in: a let-go from the
// removal must still never count as the player's.
int hold_each_let_go(void*, SDL_Event* event) {
    if (event->type == SDL_CONTROLLERBUTTONUP) std::this_thread::sleep_for(30ms);
    return 0;
}

// One thing done on the pad, and the events it must give.
struct Step {
    const char* what;
    enum { Button, Axis, Unplug } kind;
    int control;  // SDL_GameControllerButton or SDL_GameControllerAxis
    int value;
    std::vector<std::string> events;
};

TEST(SdlGamepad, EveryControlReachesTheGameAsItsKeyOrClick) {
    // SDL passes on a pad's presses only to a window with the keyboard focus,
    // which the dummy video driver never gives.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    const WindowDescription layout = parse_window_description(embedded_assets().description());
    SdlBackend backend(layout.width, layout.height, layout.caption);
    const ComponentSpec* game = layout.find("Image3");
    ASSERT_NE(game, nullptr);
    const int gx = game->left + game->width / 2, gy = game->top + game->height / 2;
    backend.set_new_game_point(gx, gy);
    Application app(backend, embedded_assets());
    TForm1 form(app);
    SharedLog log;
    app.set_tracer(&log);
    const std::string press = "press " + std::to_string(gx) + " " + std::to_string(gy) + " left";
    const std::string release = "release " + std::to_string(gx) + " " + std::to_string(gy) + " left";

    using B = std::vector<std::string>;
    const Step steps[] = {
        {"Start down: the mouse pressed on GAME", Step::Button, SDL_CONTROLLER_BUTTON_START, 1, B{press}},
        {"Start up: released there, so a click", Step::Button, SDL_CONTROLLER_BUTTON_START, 0, B{release}},
        {"d-pad right", Step::Button, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1, B{"key 39"}},
        {"d-pad right let go", Step::Button, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 0, B{"keyup 39"}},
        {"d-pad left", Step::Button, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1, B{"key 37"}},
        {"d-pad left let go", Step::Button, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 0, B{"keyup 37"}},
        {"stick within the dead zone", Step::Axis, SDL_CONTROLLER_AXIS_LEFTX, -12000, B{}},
        {"stick pushed left", Step::Axis, SDL_CONTROLLER_AXIS_LEFTX, -20000, B{"key 37"}},
        {"stick further left: still the one press", Step::Axis, SDL_CONTROLLER_AXIS_LEFTX, -32768, B{}},
        {"stick eased back, not yet in the dead zone", Step::Axis, SDL_CONTROLLER_AXIS_LEFTX, -12000, B{}},
        {"stick back", Step::Axis, SDL_CONTROLLER_AXIS_LEFTX, 0, B{"keyup 37"}},
        {"stick pushed right", Step::Axis, SDL_CONTROLLER_AXIS_LEFTX, 30000, B{"key 39"}},
        {"stick flung left", Step::Axis, SDL_CONTROLLER_AXIS_LEFTX, -30000, B{"keyup 39", "key 37"}},
        {"stick back again", Step::Axis, SDL_CONTROLLER_AXIS_LEFTX, 0, B{"keyup 37"}},
        {"the other stick does nothing", Step::Axis, SDL_CONTROLLER_AXIS_RIGHTX, 30000, B{}},
        {"A", Step::Button, SDL_CONTROLLER_BUTTON_A, 1, B{"key 32"}},
        {"A let go", Step::Button, SDL_CONTROLLER_BUTTON_A, 0, B{"keyup 32"}},
        {"B", Step::Button, SDL_CONTROLLER_BUTTON_B, 1, B{"key 32"}},
        {"X, B still down", Step::Button, SDL_CONTROLLER_BUTTON_X, 1, B{"key 32"}},
        {"B let go", Step::Button, SDL_CONTROLLER_BUTTON_B, 0, B{"keyup 32"}},
        {"X let go", Step::Button, SDL_CONTROLLER_BUTTON_X, 0, B{"keyup 32"}},
        {"Y", Step::Button, SDL_CONTROLLER_BUTTON_Y, 1, B{"key 32"}},
        {"Y let go", Step::Button, SDL_CONTROLLER_BUTTON_Y, 0, B{"keyup 32"}},
        {"Back: P", Step::Button, SDL_CONTROLLER_BUTTON_BACK, 1, B{"key 80"}},
        {"Back let go", Step::Button, SDL_CONTROLLER_BUTTON_BACK, 0, B{"keyup 80"}},
        {"the left shoulder: S", Step::Button, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 1, B{"key 83"}},
        {"let go", Step::Button, SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 0, B{"keyup 83"}},
        {"the right shoulder: S", Step::Button, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 1, B{"key 83"}},
        {"let go", Step::Button, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 0, B{"keyup 83"}},
        {"the guide button does nothing", Step::Button, SDL_CONTROLLER_BUTTON_GUIDE, 1, B{}},
        {"nor does the d-pad's up", Step::Button, SDL_CONTROLLER_BUTTON_DPAD_UP, 1, B{}},
        {"d-pad right held", Step::Button, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1, B{"key 39"}},
        {"Start held", Step::Button, SDL_CONTROLLER_BUTTON_START, 1, B{press}},
        {"the pad pulled out lets both go, Start away from GAME", Step::Unplug, 0, 0, B{"release -1 -1 left", "keyup 39"}},
    };

    std::vector<std::string> expected;
    std::string trouble;
    std::thread pad([&] {
        int index = -1;
        SDL_Joystick* joystick = kelda::testing::plug_in_virtual_pad("Kelda test pad", trouble, &index);
        if (!joystick) return kelda::testing::push_quit();
        for (const Step& s : steps) {
            if (s.kind == Step::Button) SDL_JoystickSetVirtualButton(joystick, s.control, static_cast<Uint8>(s.value));
            if (s.kind == Step::Axis) SDL_JoystickSetVirtualAxis(joystick, s.control, static_cast<Sint16>(s.value));
            if (s.kind == Step::Unplug) {
                SDL_JoystickClose(joystick);
                SDL_AddEventWatch(hold_each_let_go, nullptr);
                SDL_JoystickDetachVirtual(index);
                SDL_DelEventWatch(hold_each_let_go, nullptr);
            }
            expected.insert(expected.end(), s.events.begin(), s.events.end());
            if (s.events.empty()) {
                std::this_thread::sleep_for(30ms);  // several readings of the pad, none of which may give anything
            } else if (!log.wait_for(expected.size())) {
                trouble = std::string("nothing came of: ") + s.what;
                break;
            }
        }
        kelda::testing::push_quit();
    });
    const int code = app.run(form);
    pad.join();
    ASSERT_EQ(trouble, "");
    EXPECT_EQ(code, 0);
    expected.push_back("close");
    EXPECT_EQ(log.events(), expected);

    // Start's press and release are a click of GAME, which starts a game.
    const std::vector<std::string> actions = log.actions();
    auto has = [&](const std::string& line) { return std::find(actions.begin(), actions.end(), line) != actions.end(); };
    EXPECT_TRUE(has(press + ": call Image3MouseDown"));
    EXPECT_TRUE(has(release + ": call Image3Click"));
    EXPECT_TRUE(has(release + ": call Image3MouseUp"));
    EXPECT_TRUE(has("key 32: call FormKeyDown"));
    EXPECT_TRUE(has("keyup 37: call FormKeyUp"));
}

}  // namespace
}  // namespace kelda
