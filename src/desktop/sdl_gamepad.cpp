#include "desktop/sdl_gamepad.h"

#include "desktop/pad_watches.h"

#include <SDL.h>

#include <algorithm>
#include <cstdint>

namespace kelda {

namespace {

// A watch's wake-up event says in its user.code what the watch tells
// (PadWatches::Wake), and in user.data1 the pad's id when there is one.
using Wake = PadWatches::Wake;

// Runs one of a pad mapping's calls and queues what it gives at the end of
// `out`. `scratch` is kept from call to call, so that a pad's event
// allocates nothing once it has grown.
template <class Call>
void queue_mapped(std::vector<InputEvent>& scratch, std::deque<InputEvent>& out, const Call& call) {
    scratch.clear();
    call(scratch);
    out.insert(out.end(), scratch.begin(), scratch.end());
}

PadButton button_of(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return PadButton::South;
        case SDL_CONTROLLER_BUTTON_B: return PadButton::East;
        case SDL_CONTROLLER_BUTTON_X: return PadButton::West;
        case SDL_CONTROLLER_BUTTON_Y: return PadButton::North;
        case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
        case SDL_CONTROLLER_BUTTON_GUIDE: return PadButton::Guide;
        case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
        case SDL_CONTROLLER_BUTTON_LEFTSTICK: return PadButton::LeftStick;
        case SDL_CONTROLLER_BUTTON_RIGHTSTICK: return PadButton::RightStick;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return PadButton::LeftShoulder;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return PadButton::RightShoulder;
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::DpadUp;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::DpadDown;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::DpadLeft;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::DpadRight;
        default: return PadButton::Other;
    }
}

// Whether the pad is still plugged in. SDL lets a pulled-out pad's buttons go
// and only then marks it gone, both under its joystick lock: taking the lock
// here means a let-go from that removal is never mistaken for the player's,
// whichever thread SDL noticed the removal on.
bool still_attached(SDL_GameController* controller) {
    SDL_LockJoysticks();
    const bool attached = SDL_GameControllerGetAttached(controller);
    SDL_UnlockJoysticks();
    return attached;
}

}  // namespace

SdlGamepads::SdlGamepads(Notice notice) : notice_(std::move(notice)) {
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_SENSORS, "0");
}

SdlGamepads::~SdlGamepads() {
    watches_.reset();  // their threads may be about to push an event
    for (Pad& pad : pads_) SDL_GameControllerClose(pad.controller);
    if (available_) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void SdlGamepads::set_start_point(int x, int y) {
    start_x_ = x;
    start_y_ = y;
}

void SdlGamepads::start() {
    if (started_) return;
    started_ = true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {  // keys and mouse only
        say("gamepads are not read: ", SDL_GetError());
        return;
    }
    available_ = true;
    wake_event_ = SDL_RegisterEvents(1);
    if (wake_event_ == static_cast<Uint32>(-1)) {
        wake_event_ = 0;  // no watches: pads plugged in later go unseen, all pads are read on the timer
        return;
    }
    watches_ = std::make_unique<PadWatches>(
        [](void* pads, Wake wake, int32_t id) { static_cast<SdlGamepads*>(pads)->push_wake(static_cast<int>(wake), id); },
        this);
    std::string why;
    if (!watches_->watch_devices(why, look_for_pads_) && !look_for_pads_)  // never tried again
        say("gamepads plugged in from now on go unseen: the device watch ", why.c_str());
    // The pads plugged in already come as SDL_CONTROLLERDEVICEADDED events.
}

void SdlGamepads::say(const char* what, const char* why) const {
    if (!notice_) return;
    std::string text(what);
    text += why;
    notice_(text);
}

// Called on the watches' threads: wake_event_ is set before they start.
void SdlGamepads::push_wake(int kind, int32_t id) const {
    SDL_Event e{};
    e.type = wake_event_;
    e.user.code = kind;
    e.user.data1 = reinterpret_cast<void*>(static_cast<intptr_t>(id));
    SDL_PushEvent(&e);
}

SdlGamepads::Pad* SdlGamepads::find(int32_t id) {
    for (Pad& pad : pads_)
        if (pad.id == id) return &pad;
    return nullptr;
}

void SdlGamepads::open(int device_index, int64_t now_ms) {
    if (find(SDL_JoystickGetDeviceInstanceID(device_index))) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) return;
    const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    const bool timed = !watch_node(controller, id);
    pads_.push_back(Pad{controller, id, PadMapping(start_x_, start_y_), timed});
    // Some of SDL's drivers talk with a pad for a while after opening it,
    // at its readings: these come on the timer for a few seconds.
    if (!timed) look_until_ = now_ms + kLookForMs;
}

// Has the node watch wait for input on the pad's device node; false if it
// has none that can be opened (SDL's virtual pad has none).
bool SdlGamepads::watch_node(SDL_GameController* controller, int32_t id) {
    if (!watches_) return false;
    std::string why;
    const bool watched = watches_->watch_node(id, SDL_GameControllerPath(controller), why);
    if (!why.empty()) say("gamepads are read on a timer: the node watch ", why.c_str());
    return watched;
}

// A watch has stopped on an error (its last wake-up came as its thread
// ended): said once, and the pads go on without it.
void SdlGamepads::watch_stopped(Wake wake, const char* why) {
    if (wake == Wake::NodeInput) {
        for (Pad& pad : pads_) pad.timed = true;
        say("gamepads are read on a timer: the node watch ", why);
    } else {
        say("gamepads plugged in from now on go unseen: the device watch ", why);
    }
}

void SdlGamepads::close(int32_t id, std::deque<InputEvent>& out) {
    Pad* pad = find(id);
    if (!pad) return;
    queue_mapped(mapped_, out, [pad](std::vector<InputEvent>& m) { pad->mapping.release_all(m); });
    if (!pad->timed) watches_->forget_node(id);  // nothing, once the watch has stopped
    SDL_GameControllerClose(pad->controller);
    pads_.erase(pads_.begin() + (pad - pads_.data()));
}

bool SdlGamepads::take(const SDL_Event& e, int64_t now_ms, std::deque<InputEvent>& out) {
    if (wake_event_ && e.type == wake_event_) {
        const Wake wake = static_cast<Wake>(e.user.code);
        if (wake == Wake::DeviceCame) look_until_ = now_ms + kLookForMs;
        if (wake == Wake::NodeInput) read_now_ = true;
        // Pulled out, most likely: read on the timer until SDL says so. If
        // the node failed otherwise, the pad is still read.
        if (wake == Wake::NodeGone)
            if (Pad* pad = find(static_cast<int32_t>(reinterpret_cast<intptr_t>(e.user.data1)))) pad->timed = true;
        if (const char* why = watches_->stopped(wake)) watch_stopped(wake, why);
        return true;
    }
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which, now_ms); return true;
        case SDL_CONTROLLERDEVICEREMOVED: close(e.cdevice.which, out); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // A pad pulled out has its buttons let go by SDL before it is
            // reported gone; those are left to close(), which lets Start go
            // away from the button rather than click it.
            if (Pad* pad = find(e.cbutton.which); pad && still_attached(pad->controller)) {
                queue_mapped(mapped_, out, [pad, &e](std::vector<InputEvent>& m) {
                    pad->mapping.button(button_of(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN, m);
                });
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* pad = find(e.caxis.which);
                pad && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX && still_attached(pad->controller)) {
                queue_mapped(mapped_, out,
                             [pad, &e](std::vector<InputEvent>& m) { pad->mapping.left_stick_x(e.caxis.value, m); });
            }
            return true;
        default: return false;
    }
}

int64_t SdlGamepads::next_update_ms() const {
    if (!available_) return -1;
    if (read_now_) return last_update_;  // due already
    const bool timed = std::any_of(pads_.begin(), pads_.end(), [](const Pad& p) { return p.timed; });
    if (look_for_pads_ && pads_.empty() && look_until_ < last_update_) return last_update_ + kLookEveryMs;
    if (!timed && look_until_ < last_update_) return -1;
    return last_update_ + kUpdateEveryMs;
}

void SdlGamepads::update(int64_t now_ms) {
    const int64_t due = next_update_ms();
    if (due < 0 || now_ms < due) return;
    last_update_ = now_ms;
    read_now_ = false;
    SDL_GameControllerUpdate();
}

}  // namespace kelda
