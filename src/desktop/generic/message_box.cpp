#include "desktop/message_box.h"

#include <SDL.h>

#include <cstdio>

namespace kelda {

// SDL's own message box, run in the calling thread until it is dismissed.
// On Windows it is the system's own dialog: no process of its own is needed
// (Windows sends no signals to take it down), and it shows UTF-8 text in
// full in any language.
void show_box_apart(const std::string& title, const std::string& text, SDL_Window* parent) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), parent);
}

// A windowed program has no console of its own: the answer goes in a box
// (and to stdout too, for a console that runs it with its output redirected).
void tell(const std::string& title, const std::string& text) {
    std::fputs(text.c_str(), stdout);
    std::fflush(stdout);
    std::string shown = text;
    while (!shown.empty() && shown.back() == '\n') shown.pop_back();
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title.c_str(), shown.c_str(), nullptr);
}

// The box never has a process of its own here.
void remember_program(const char*) {}

int run_box_process(const char* title, const char* text) {
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title, text, nullptr);
    return 0;
}

}  // namespace kelda
