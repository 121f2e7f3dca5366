// A whole game on the headless backend, for tests: the real window, loop and
// rules with a virtual clock. Schedule events, run, then look at the state,
// the screen and the frame.
#pragma once

#include "assets/embedded.h"
#include "main.h"
#include "toolkit/application.h"
#include "toolkit/headless_backend.h"
#include "toolkit/window_description.h"

#include <memory>
#include <string>
#include <vector>

namespace kelda::testing {

// Collects trace lines, so tests can look at what a run did.
class TraceLog : public Tracer {
public:
    void begin_event(int64_t now, const std::string& words) override {
        lines.push_back("@" + std::to_string(now) + " " + words);
    }
    void action(const std::string& line) override { lines.push_back(line); }
    void end_event() override { lines.push_back("="); }
    std::vector<std::string> lines;
};

struct HeadlessGame {
    // The window shown at `factor` times its size, as a screen would choose it.
    explicit HeadlessGame(int factor = 1)
        : layout(parse_window_description(embedded_assets().description())),
          app(backend, embedded_assets()),
          form(app) {
        app.set_tracer(&log);
        backend.set_factor(factor);
        app.show(form);
    }

    void at(int64_t ms, InputEvent::Kind kind, int vk = 0) {
        InputEvent e;
        e.kind = kind;
        e.vk = vk;
        backend.push(ms, e);
    }
    void mouse(int64_t ms, InputEvent::Kind kind, int x, int y, MouseButton b = MouseButton::Left,
               bool double_click = false) {
        InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = b;
        e.double_click = double_click;
        backend.push(ms, e);
    }
    // A left click in the middle of a component's rectangle.
    void click(int64_t ms, const std::string& component) {
        Area a = app.screen().area(app.screen().index_of(component));
        mouse(ms, InputEvent::Kind::Press, a.x + a.w / 2, a.y + a.h / 2);
        mouse(ms, InputEvent::Kind::Release, a.x + a.w / 2, a.y + a.h / 2);
    }
    // Runs the loop until nothing is left at or before `ms`; returns the exit code.
    int run_until(int64_t ms) {
        backend.run_until(ms);
        return app.loop(form);
    }
    // How many lines of the log are exactly `line`.
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : log.lines) n += l == line;
        return n;
    }
    bool shown(const std::string& name) { return app.screen().shown(app.screen().index_of(name)); }

    WindowDescription layout;
    HeadlessBackend backend;
    Application app;
    TForm1 form;
    TraceLog log;
};

}  // namespace kelda::testing
