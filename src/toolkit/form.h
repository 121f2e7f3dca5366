// The base of the game's window class: its components by name, the services
// the rules use (immediate repaint, blocking pause, close) and the binding of
// handlers to events. The game's TForm1 derives from it; Application builds
// the components and delivers the events. No platform types appear here.
#pragma once

#include "toolkit/player.h"
#include "toolkit/sprite.h"
#include "toolkit/timer.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace kelda {

class Application;

class TForm {
public:
    explicit TForm(Application& app) : app_(app) {}
    virtual ~TForm() = default;
    TForm(const TForm&) = delete;
    TForm& operator=(const TForm&) = delete;

    // The window's own events.
    virtual void FormShow() {}
    virtual void FormKeyDown(uint16_t key) { (void)key; }
    virtual void FormKeyUp(uint16_t key) { (void)key; }

    // Paints every change made so far before it returns.
    void Repaint();
    // Holds the event thread still: nothing is drawn or handled meanwhile.
    void Sleep(int ms);
    // Asks the event loop to end once the running event has been handled.
    void Close();

protected:
    Sprite& sprite(std::string_view name);
    TTimer& timer(std::string_view name);
    MediaPlayer& player(std::string_view name);

    // A hot-spot's handlers, named after it: NAMEMouseDown, NAMEMouseUp, NAMEClick.
    void bind_mouse(std::string_view component, std::function<void()> down, std::function<void()> up,
                    std::function<void()> click);
    // The timer's handler, named NAMETimer.
    void bind_timer(TTimer& timer, std::function<void()> on_timer);

private:
    Application& app_;
};

}  // namespace kelda
