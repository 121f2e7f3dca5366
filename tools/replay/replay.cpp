// kelda-replay: plays a script of input events through the real game on the
// headless backend and prints what happens, event by event, as a trace that
// tests compare byte for byte.
//
// Script lines (stdin), T in ms, never decreasing; '#' comments:
//   T key VK | T keyup VK | T press X Y left|right|middle [CLICKS] |
//   T release X Y BUTTON | T close | T idle
//
// With --frame FILE it also writes the window as it stands at the end of the
// run, as a 24-bit bitmap: what the real window must show in that state. With
// --factor N the window is shown at N times its size, composed from the
// picture set for N (or the largest set whose scale divides N, enlarged).
// With --repaint-frames PREFIX it writes PREFIX-1.bmp, PREFIX-2.bmp, ... as each
// immediate repaint shows the window: the pictures held during the pauses.
#include "main.h"
#include "toolkit/application.h"
#include "toolkit/headless_backend.h"
#include "toolkit/picture_file.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

using kelda::InputEvent;

struct ScriptError {
    int line;
    std::string what;
};

bool parse_button(const std::string& w, kelda::MouseButton& b) {
    if (w == "left") b = kelda::MouseButton::Left;
    else if (w == "right") b = kelda::MouseButton::Right;
    else if (w == "middle") b = kelda::MouseButton::Middle;
    else return false;
    return true;
}

void read_script(std::istream& in, kelda::HeadlessBackend& backend) {
    std::string raw;
    int line = 0;
    long long last = 0;
    while (std::getline(in, raw)) {
        ++line;
        if (auto hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
        std::istringstream words(raw);
        long long t;
        std::string verb;
        if (!(words >> t)) {
            std::string rest;
            if (std::istringstream(raw) >> rest) throw ScriptError{line, "expected a time in ms"};
            continue;
        }
        if (t < last) throw ScriptError{line, "time goes back"};
        if (!(words >> verb)) throw ScriptError{line, "expected an event after the time"};
        last = t;
        InputEvent e;
        std::string text = verb;
        auto integer = [&](int& out) {
            std::string w;
            if (!(words >> w)) throw ScriptError{line, "too few words for " + verb};
            size_t used = 0;
            try {
                out = std::stoi(w, &used);
            } catch (...) {
                used = 0;
            }
            if (used != w.size()) throw ScriptError{line, "'" + w + "' is not a whole number"};
            text += " " + w;
        };
        auto button = [&] {
            std::string w;
            if (!(words >> w) || !parse_button(w, e.button)) throw ScriptError{line, "expected left, right or middle"};
            text += " " + w;
        };
        if (verb == "key" || verb == "keyup") {
            e.kind = verb == "key" ? InputEvent::Kind::Key : InputEvent::Kind::KeyUp;
            integer(e.vk);
            if (e.vk < 0 || e.vk > 0xFFFF) throw ScriptError{line, "key code out of range"};
        } else if (verb == "press" || verb == "release") {
            e.kind = verb == "press" ? InputEvent::Kind::Press : InputEvent::Kind::Release;
            integer(e.x);
            integer(e.y);
            button();
            std::string clicks;
            if (verb == "press" && (words >> clicks)) {
                if (clicks != "1" && clicks != "2") throw ScriptError{line, "CLICKS is 1 or 2"};
                e.double_click = clicks == "2";
                text += " " + clicks;
            }
        } else if (verb == "close") {
            e.kind = InputEvent::Kind::Close;
        } else if (verb == "idle") {
            backend.run_until(t);
        } else {
            throw ScriptError{line, "unknown event '" + verb + "'"};
        }
        std::string extra;
        if (words >> extra) throw ScriptError{line, "unexpected '" + extra + "'"};
        if (verb != "idle") backend.push(t, e, text);
    }
}

std::string b(bool v) { return v ? "1" : "0"; }

bool write_bmp(const std::string& file, const kelda::Pixels& pixels) {
    const std::string bmp = kelda::encode_bmp(pixels);
    std::ofstream out(file, std::ios::binary);
    if (out.write(bmp.data(), static_cast<std::streamsize>(bmp.size())) && out.flush()) return true;
    std::fprintf(stderr, "kelda-replay: cannot write %s\n", file.c_str());
    return false;
}

class TraceWriter : public kelda::Tracer {
public:
    TraceWriter(TForm1& form, kelda::Application& app, std::string repaint_prefix)
        : form_(form), app_(app), repaint_prefix_(std::move(repaint_prefix)) {}
    void begin_event(int64_t now, const std::string& words) override {
        std::printf("@%lld %s\n", static_cast<long long>(now), words.c_str());
    }
    void action(const std::string& line) override {
        std::printf("%s\n", line.c_str());
        if (!repaint_prefix_.empty() && line.rfind("repaint ", 0) == 0) {
            // The window as this repaint draws it, composed apart from the
            // window's own frame and marks.
            kelda::SpriteScreen& screen = app_.screen();
            kelda::Frame frame(screen.width(), screen.height(), screen.scale());
            screen.paint(frame, {0, 0, screen.width(), screen.height()});
            if (!write_bmp(repaint_prefix_ + "-" + std::to_string(++repaints_) + ".bmp", frame)) failed = true;
        }
    }
    bool failed = false;
    void end_event() override {
        const GameState& s = form_.state;
        std::ostringstream o;
        o << "= phase=" << s.phase1 << ',' << s.phase2 << ',' << s.phase3 << " score=" << s.score
          << " lastspeedup=" << s.lastspeedup << " speed=" << s.speed << " cook=" << s.cook << " tick=" << s.tick
          << " hold=" << s.hold1 << ',' << s.hold2 << ',' << s.hold3 << " drops=" << s.drops
          << " sound=" << b(s.sound) << " playing=" << b(s.playing) << " go=" << b(s.go1) << ',' << b(s.go2) << ','
          << b(s.go3) << " dropping=" << b(s.dropping) << " half=" << b(s.half) << " paused=" << b(s.paused)
          << " scoretext=\"" << s.scoretext << "\" timer=" << (form_.Timer1.Enabled() ? "on" : "off")
          << " label=\"" << form_.Label1.Caption() << "\" shown=" << app_.screen().shown_names();
        std::printf("%s\n", o.str().c_str());
    }

private:
    TForm1& form_;
    kelda::Application& app_;
    std::string repaint_prefix_;
    int repaints_ = 0;
};

// Each pixel as a `by` x `by` block: what a backend does to the frame.
kelda::Pixels enlarged(const kelda::Pixels& from, int by) {
    kelda::Pixels out(from.width * by, from.height * by);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) out.row(y)[x] = from.row(y / by)[x / by];
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string frame_file, repaint_prefix;
    int factor = 1;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--frame" && i + 1 < argc) {
            frame_file = argv[++i];
        } else if (arg == "--factor" && i + 1 < argc && std::atoi(argv[i + 1]) >= 1 && std::atoi(argv[i + 1]) <= 16) {
            factor = std::atoi(argv[++i]);
        } else if (arg == "--repaint-frames" && i + 1 < argc) {
            repaint_prefix = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: kelda-replay [--frame FILE.bmp] [--factor 1-16] [--repaint-frames PREFIX] < SCRIPT\n");
            return 2;
        }
    }
    const kelda::Assets assets = kelda::Assets::embedded();
    kelda::HeadlessBackend backend;
    backend.set_factor(factor);
    try {
        read_script(std::cin, backend);
    } catch (const ScriptError& e) {
        std::fprintf(stderr, "kelda-replay: line %d: %s\n", e.line, e.what.c_str());
        return 2;
    }
    kelda::Application app(backend, assets);
    TForm1 form(app);
    TraceWriter trace(form, app, repaint_prefix);
    app.set_tracer(&trace);
    app.run(form);
    std::fflush(stdout);
    if (trace.failed) return 1;
    if (!frame_file.empty() && !write_bmp(frame_file, enlarged(app.compose(), factor / app.frame().scale))) return 1;
    return 0;
}
