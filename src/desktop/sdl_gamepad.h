// Gamepads for the SDL backend, through SDL's game-controller API: every pad
// that SDL's controller database knows, plugged in before or during play, its
// controls turned into the window's key and mouse events by PadMapping.
// Brought up after the first frame is on screen, like the sound.
//
// Waking. SDL 2.26 turns its event wait into a 1 ms polling loop while any
// joystick is open, when it reads the pads itself. Here SDL never reads them
// on its own (SDL_HINT_AUTO_UPDATE_JOYSTICKS off): the backend's wait loop
// calls update() at the times next_update_ms() gives.
//   - A pad with a device node (SDL_GameControllerPath, /dev/input/eventN or
//     /dev/hidrawN on Linux) is read when it has something to say: a
//     NodeWatch polls a descriptor of its own on the node and wakes the loop,
//     which reads the pads at once; at most once in NodeWatch::kQuietMs
//     while input streams. An untouched pad wakes the game not at all.
//   - A pad without one (SDL's virtual pad, in the tests and the benchmark;
//     a pad whose node cannot be opened or has failed) is read every
//     kUpdateEveryMs while it is open.
// A pad plugged in is noticed by a DeviceWatch, whose wake-up makes the loop
// read on the timer for a few seconds, until SDL has seen it (and the first
// seconds of a pad with a node are read so too). Everything but the watches'
// callbacks runs on the event thread. The watches are Linux's (pad_watches.h).
//   - Where there are none (Windows among them), every pad is read on the
//     timer, and while none is open SDL is asked every kLookEveryMs whether
//     one has come.
//   - A watch that stops on an error says so once: the node watch's pads are
//     read on the timer from then on; pads plugged in after the device watch
//     stopped go unseen, as when it cannot start.
#pragma once

#include "desktop/pad_watches.h"
#include "toolkit/backend.h"
#include "toolkit/pad_mapping.h"

#include <SDL_gamecontroller.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;

namespace kelda {


class SdlGamepads {
public:
    // A pad without a node is read this often while it is open, so that a
    // press reaches the game within 20 ms at the worst. The price: a wake-up
    // at each reading while such a pad is plugged in, a little more often
    // than an open sound device wakes (`make bench` measures both); a pad
    // with a node costs none while untouched.
    static constexpr int kUpdateEveryMs = 19;
    // After a device watch notice, or a pad with a node opened, the pads are
    // read on the timer this long.
    static constexpr int kLookForMs = 3000;
    // With no device watch: how often a game with no pad asks for a new one.
    static constexpr int kLookEveryMs = 1000;

    // What a watch that cannot start or has stopped says, once: the pads
    // work on without it.
    using Notice = std::function<void(const std::string&)>;

    // Before SDL starts: SDL is told never to read pads by itself.
    explicit SdlGamepads(Notice notice = {});
    ~SdlGamepads();
    SdlGamepads(const SdlGamepads&) = delete;
    SdlGamepads& operator=(const SdlGamepads&) = delete;

    // Where Start presses the mouse (the new-game button's centre, 1:1 pixels).
    void set_start_point(int x, int y);
    // Brings up SDL's game-controller side and the device watch; once.
    void start();
    // Takes an SDL event about pads; what it stands for is queued on `out`.
    // False for any other event.
    bool take(const SDL_Event& event, int64_t now_ms, std::deque<InputEvent>& out);
    // When the loop should next call update(); -1 for not until an event says so.
    int64_t next_update_ms() const;
    // Reads the pads if that is due; what changed comes as SDL events.
    void update(int64_t now_ms);

private:
    struct Pad {
        SDL_GameController* controller;
        int32_t id;  // SDL_JoystickID
        PadMapping mapping;
        bool timed;  // read every kUpdateEveryMs: no node to watch
    };
    void open(int device_index, int64_t now_ms);
    bool watch_node(SDL_GameController* controller, int32_t id);
    void push_wake(int kind, int32_t id) const;
    void watch_stopped(PadWatches::Wake wake, const char* why);
    void say(const char* what, const char* why) const;
    void close(int32_t id, std::deque<InputEvent>& out);
    Pad* find(int32_t id);

    Notice notice_;
    bool started_ = false;
    bool available_ = false;
    int start_x_ = -1, start_y_ = -1;
    uint32_t wake_event_ = 0;  // the device watch's event type
    std::vector<Pad> pads_;
    std::vector<InputEvent> mapped_;
    int64_t last_update_ = 0;
    int64_t look_until_ = -1;
    bool read_now_ = false;       // input has come on a node
    bool look_for_pads_ = false;  // nothing tells of new pads: SDL is asked every kLookEveryMs
    std::unique_ptr<PadWatches> watches_;
};

}  // namespace kelda
