// SDL's virtual game controller, plugged in by the tests and the bench that
// drive the real game's pad handling with no pad at hand. They work the pad
// from a second thread while the game's loop runs on the first, and end the
// run with push_quit().
#pragma once

#include <SDL.h>

#include <chrono>
#include <string>
#include <thread>

namespace kelda::testing {

// Waits, for `limit` at most, until the game has brought up its pads (it
// does once its first frame is on screen); true if it has.
inline bool wait_for_game_pads(std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
        if (std::chrono::steady_clock::now() >= end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// Waits for the game's pads to come up, attaches a virtual pad with every
// axis and button of a game controller, opens it, and waits until the game
// has opened it too. Null, with `trouble` saying why, when SDL will not or
// the game does not. Its device index (for SDL_JoystickDetachVirtual) goes to
// `index` when given.
inline SDL_Joystick* plug_in_virtual_pad(const char* name, std::string& trouble, int* index = nullptr) {
    if (!wait_for_game_pads()) {
        trouble = "the game did not bring up its pads";
        return nullptr;
    }
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    const int attached = SDL_JoystickAttachVirtualEx(&desc);
    if (index) *index = attached;
    SDL_Joystick* joystick = attached >= 0 ? SDL_JoystickOpen(attached) : nullptr;
    if (!joystick) {
        trouble = std::string("no virtual pad: ") + SDL_GetError();
        return nullptr;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(joystick);
    for (int i = 0; i < 1000 && !SDL_GameControllerFromInstanceID(id); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    if (!SDL_GameControllerFromInstanceID(id)) {
        trouble = "the game did not open the pad";
        SDL_JoystickClose(joystick);
        SDL_JoystickDetachVirtual(attached);
        return nullptr;
    }
    return joystick;
}

// Asks the game to quit, as closing its window would.
inline void push_quit() {
    SDL_Event e{};
    e.type = SDL_QUIT;
    SDL_PushEvent(&e);
}

}  // namespace kelda::testing
