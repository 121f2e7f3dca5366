// SDL's virtual game controller, plugged in by the tests and the bench that
// drive the real game's pad handling with no pad at hand.
#pragma once

#include <SDL.h>

#include <string>

namespace kelda::testing {

// Attaches a virtual pad with every axis and button of a game controller and
// opens it; null, with `trouble` saying why, when SDL will not. Its device
// index (for SDL_JoystickDetachVirtual) goes to `index` when given.
inline SDL_Joystick* attach_virtual_pad(const char* name, std::string& trouble, int* index = nullptr) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = name;
    const int attached = SDL_JoystickAttachVirtualEx(&desc);
    if (index) *index = attached;
    SDL_Joystick* joystick = attached >= 0 ? SDL_JoystickOpen(attached) : nullptr;
    if (!joystick) trouble = std::string("no virtual pad: ") + SDL_GetError();
    return joystick;
}

}  // namespace kelda::testing
