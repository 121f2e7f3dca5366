// Gamepads for the SDL backend, through SDL's game-controller API: every pad
// that SDL's controller database knows, plugged in before or during play, its
// controls turned into the window's key and mouse events by PadMapping.
// Brought up after the first frame is on screen, like the sound.
//
// Waking. SDL 2.26 turns its event wait into a 1 ms polling loop while any
// joystick is open, when it reads the pads itself. Here SDL never reads them
// on its own (SDL_HINT_AUTO_UPDATE_JOYSTICKS off): the backend's wait loop
// asks update() at the times next_update_ms() gives, about 45 times a second
// while a pad is open (as often as an open sound device wakes the game), and
// not at all without one. A pad plugged in then is noticed by a DeviceWatch,
// whose wake-up event (taken here) makes the loop look for a few seconds.
// Everything but the watch's callback runs on the event thread.
#pragma once

#include "toolkit/backend.h"
#include "toolkit/pad_mapping.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

union SDL_Event;
struct _SDL_GameController;

namespace kelda {

class DeviceWatch;

class SdlGamepads {
public:
    // The pads are read this often while one is open: at most one press in
    // this many milliseconds waits that long to reach the game.
    static constexpr int kUpdateEveryMs = 22;
    // After a device watch notice, pads are looked for this long.
    static constexpr int kLookForMs = 3000;

    SdlGamepads();  // before SDL starts: SDL is told never to read pads by itself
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
        _SDL_GameController* controller;
        int32_t id;  // SDL_JoystickID
        PadMapping mapping;
    };
    void open(int device_index);
    void close(int32_t id, std::deque<InputEvent>& out);
    Pad* find(int32_t id);

    bool started_ = false;
    bool available_ = false;
    int start_x_ = -1, start_y_ = -1;
    uint32_t wake_event_ = 0;  // the device watch's event type
    std::vector<Pad> pads_;
    std::vector<InputEvent> mapped_;
    int64_t last_update_ = 0;
    int64_t look_until_ = -1;
    std::unique_ptr<DeviceWatch> watch_;
};

}  // namespace kelda
