#include "desktop/message_box.h"

#include <SDL.h>

namespace kelda {

// SDL's own message box, run in the calling thread until it is dismissed.
// On Windows it is the system's own dialog: no process of its own is needed
// (Windows sends no signals to take it down), and it shows UTF-8 text in
// full in any language.
void show_box_apart(const std::string& title, const std::string& text, SDL_Window* parent) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), parent);
}

}  // namespace kelda
