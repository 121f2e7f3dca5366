/*
 * Passes the form's calls on to the `Application` it was built with, which must outlive it.
 * Defining them here lets the header do with a forward declaration of `Application`.
 */
#include "toolkit/form.h"

#include "toolkit/application.h"

namespace kelda {

void TForm::Repaint() { app_.repaint_now(); }
void TForm::Sleep(int ms) { app_.sleep(ms); }
void TForm::Close() { app_.request_close(); }
Sprite& TForm::sprite(std::string_view name) { return app_.screen().sprite(name); }
TTimer& TForm::timer(std::string_view name) { return app_.timer(name); }
MediaPlayer& TForm::player(std::string_view name) { return app_.player(name); }

void TForm::bind_mouse(std::string_view component, std::function<void()> down, std::function<void()> up,
                       std::function<void()> click) {
    // The handlers arrive by value and are moved on, sparing a second copy of their captures.
    app_.bind_mouse(component, std::move(down), std::move(up), std::move(click));
}

void TForm::bind_timer(TTimer& timer, std::function<void()> on_timer) {
    app_.bind_timer(timer, std::move(on_timer));
}

}  // namespace kelda
