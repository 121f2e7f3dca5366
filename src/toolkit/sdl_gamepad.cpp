/*
 * Turns SDL controller events into queued InputEvents. start() brings up the subsystem and a
 * device watch whose callback pushes a wake event; take() answers that event by opening a time
 * window in which next_update_ms() gives due times and update() has SDL read the devices. What SDL
 * finds comes back through take(), where the PadMapping of the pad concerned translates it.
 * set_start_point() has to come before a pad is opened, since its mapping is given the point at
 * that moment.
 */
#include "toolkit/sdl_gamepad.h"

#include "toolkit/device_watch.h"

#include <SDL.h>

#include <algorithm>

namespace kelda {

namespace {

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

}  // namespace

SdlGamepads::SdlGamepads() {
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_JOYSTICKS, "0");
    SDL_SetHint(SDL_HINT_AUTO_UPDATE_SENSORS, "0");
}

SdlGamepads::~SdlGamepads() {
    watch_.reset();  // its thread may be about to push an event
    // Controllers are closed while their subsystem is still up, and the quit balances only an init
    // that succeeded.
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
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;  // no pads here: keys and mouse only
    available_ = true;
    wake_event_ = SDL_RegisterEvents(1);
    // SDL has no event number left to give: the pads present at start still arrive, but without a
    // watch.
    if (wake_event_ == static_cast<Uint32>(-1)) return;
    const Uint32 type = wake_event_;
    // The callback may run on the watch's thread, so it captures only the number and touches
    // nothing of this object; SDL_PushEvent may be called from any thread.
    watch_ = std::make_unique<DeviceWatch>(DeviceWatch::input_devices(), [type](const std::string&) {
        SDL_Event e{};
        e.type = type;
        SDL_PushEvent(&e);
    });
    // The pads plugged in already come as SDL_CONTROLLERDEVICEADDED events.
}

// The pointer goes into pads_, so it holds only until open() or close() changes the vector.
SdlGamepads::Pad* SdlGamepads::find(int32_t id) {
    for (Pad& pad : pads_)
        if (pad.id == id) return &pad;
    return nullptr;
}

void SdlGamepads::open(int device_index) {
    // An added event carries a device index, the other pad events an instance id, hence the
    // conversion. A pad reported twice is dropped here and gets no second entry.
    if (find(SDL_JoystickGetDeviceInstanceID(device_index))) return;
    SDL_GameController* controller = SDL_GameControllerOpen(device_index);
    if (!controller) return;
    const int32_t id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    pads_.push_back(Pad{controller, id, PadMapping(start_x_, start_y_)});
}

void SdlGamepads::close(int32_t id, std::deque<InputEvent>& out) {
    Pad* pad = find(id);
    if (!pad) return;
    mapped_.clear();
    // Whatever the pad still holds is let go before its entry disappears, or a key held at that
    // moment would stay down.
    pad->mapping.release_all(mapped_);
    out.insert(out.end(), mapped_.begin(), mapped_.end());
    SDL_GameControllerClose(pad->controller);
    pads_.erase(pads_.begin() + (pad - pads_.data()));
}

bool SdlGamepads::take(const SDL_Event& e, int64_t now_ms, std::deque<InputEvent>& out) {
    // Zero means no number was registered yet, so an event of type 0 is not mistaken for the
    // wake-up.
    if (wake_event_ && e.type == wake_event_) {
        look_until_ = now_ms + kLookForMs;  // a device came: SDL sees it at its next reading
        return true;
    }
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED: open(e.cdevice.which); return true;
        case SDL_CONTROLLERDEVICEREMOVED: close(e.cdevice.which, out); return true;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // A pad pulled out has its buttons let go by SDL before it is
            // reported gone; those are left to close(), which lets Start go
            // away from the button rather than click it.
            if (Pad* pad = find(e.cbutton.which); pad && SDL_GameControllerGetAttached(pad->controller)) {
                mapped_.clear();
                pad->mapping.button(button_of(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN, mapped_);
                out.insert(out.end(), mapped_.begin(), mapped_.end());
            }
            return true;
        case SDL_CONTROLLERAXISMOTION:
            if (Pad* pad = find(e.caxis.which);
                pad && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX && SDL_GameControllerGetAttached(pad->controller)) {
                mapped_.clear();
                pad->mapping.left_stick_x(e.caxis.value, mapped_);
                out.insert(out.end(), mapped_.begin(), mapped_.end());
            }
            return true;
        default: return false;
    }
}

int64_t SdlGamepads::next_update_ms() const {
    if (!available_) return -1;
    // The last reading stands in for the clock. With look_until_ at 13000 and a reading at 12990,
    // one more is due at 13012; after it the answer is -1.
    if (pads_.empty() && look_until_ < last_update_) return -1;
    return last_update_ + kUpdateEveryMs;
}

void SdlGamepads::update(int64_t now_ms) {
    const int64_t due = next_update_ms();
    if (due < 0 || now_ms < due) return;
    // Counting from now, not from the due time, keeps a late call from being followed by a burst
    // of catch-up readings.
    last_update_ = now_ms;
    SDL_GameControllerUpdate();
}

}  // namespace kelda
