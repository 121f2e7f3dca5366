// The platform as the event loop sees it: a clock, a queue of input events, a
// blocking sleep and a way to push parts of the composed frame to the screen.
// One implementation per platform: SdlBackend for the desktop window,
// WebBackend for the browser page, HeadlessBackend (virtual clock, scripted
// input) for the tests and the replay tool. Called only by Application, on the
// event thread.
#pragma once

#include "toolkit/cues.h"
#include "toolkit/frame.h"

#include <cstdint>
#include <string>

namespace kelda {

enum class MouseButton { Left, Right, Middle };

struct InputEvent {
    // Motion, Expose and Rescale are the window's own: no handler of the game
    // sees them and traces leave them out.
    enum class Kind { Key, KeyUp, Press, Release, Close, Motion, Expose, Rescale };
    Kind kind = Kind::Expose;
    int vk = 0;                 // virtual-key code, for Key and KeyUp
    int x = 0, y = 0;           // client pixels at 1:1, for the mouse
    MouseButton button = MouseButton::Left;
    bool double_click = false;  // the second press of a double click
    int scale = 1;              // for Rescale: window pixels per picture pixel from now on
    const char* words = nullptr;  // a scripted event's own words, for traces
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual int64_t now_ms() = 0;
    // Takes an event that has already arrived, without waiting.
    virtual bool poll(InputEvent& event) = 0;
    enum class Wait { Event, Timeout, End };
    // Waits for the next event until the absolute time `deadline_ms` (-1: no
    // deadline). End means no event will ever come again (a finished script).
    virtual Wait wait(InputEvent& event, int64_t deadline_ms) = 0;
    // The blocking pause: the event thread does nothing for `ms`.
    virtual void sleep_ms(int ms) = 0;

    // Pushes these areas of the frame (window pixels at 1:1, whatever the
    // frame's scale) to the screen, in one call.
    virtual void present(const Frame& frame, const Area* areas, int count) = 0;
    // Called once, when the window is first shown (after the first frame is composed).
    virtual void show() = 0;
    // Window pixels per picture pixel when the window is first shown; later
    // changes come as Rescale events.
    virtual int factor() const { return 1; }

    virtual void set_hand_cursor(bool hand) = 0;
    virtual void show_message(const std::string& title, const std::string& text) = 0;
    // The sound side, which the players open their cues with; its output may
    // stay silent. Null on a platform without one (the headless runs): the
    // players then open silent.
    virtual Cues* cues() = 0;
};

}  // namespace kelda
