// kelda-replay: plays a script of input events through the real game on the
// headless backend and prints what happens, event by event, as a trace that
// tests compare byte for byte.
//
// The script's form: script.h (and --help).
//
// With --frame FILE it also writes the window as it stands at the end of the
// run, as a 24-bit bitmap: what the real window must show in that state. With
// --factor N the window is shown at N times its size, composed from the
// picture set for N (or the largest set whose scale divides N, enlarged).
// With --repaint-frames PREFIX it writes PREFIX-1.bmp, PREFIX-2.bmp, ... as each
// immediate repaint shows the window: the pictures held during the pauses.
#include "assets/embedded.h"
#include "main.h"
#include "toolkit/application.h"
#include "toolkit/headless_backend.h"
#include "toolkit/picture_file.h"
#include "replay/script.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string b(bool v) { return v ? "1" : "0"; }

bool write_bmp(const std::string& file, const kelda::Pixels& pixels) {
    const std::string bmp = kelda::encode_bmp(pixels);
    int why = 0;
    if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
        const bool written = std::fwrite(bmp.data(), 1, bmp.size(), out) == bmp.size();
        why = errno;
        if (std::fclose(out) == 0 && written) return true;
        if (written) why = errno;  // the buffered rest failed as it was closed
    } else {
        why = errno;
    }
    std::fprintf(stderr, "kelda-replay: cannot write %s: %s\n", file.c_str(), std::strerror(why));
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
            if (!write_bmp(repaint_prefix_ + "-" + std::to_string(++repaints_) + ".bmp", frame)) {
                failed = true;
                repaint_prefix_.clear();  // told once: the later frames would fail alike
            }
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

const char kUsage[] = "usage: kelda-replay [--frame FILE.bmp] [--factor 1-16] [--repaint-frames PREFIX] < SCRIPT\n";

// The factor's word: a whole number from 1 to 16, nothing else; leading
// noughts are let be, as in the script's numbers ("08" and "016" alike).
int factor_of(const std::string& word) {
    if (word.empty() || word.find_first_not_of("0123456789") != std::string::npos) return 0;
    const size_t first = word.find_first_not_of('0');
    if (first == std::string::npos || word.size() - first > 2) return 0;
    const int n = std::stoi(word.substr(first));
    return n >= 1 && n <= 16 ? n : 0;
}

// Everything on stdin; false if it cannot be read.
bool read_all(std::FILE* in, std::string& text) {
    char buffer[1 << 16];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, in)) > 0) text.append(buffer, n);
    return !std::ferror(in);
}

// Whatever stdout still holds, written out; false with a message if any of
// the trace was lost (a full disk, a closed pipe).
bool trace_written() {
    if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return true;
    std::fprintf(stderr, "kelda-replay: cannot write the trace: %s\n", std::strerror(errno));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    std::string frame_file, repaint_prefix;
    int factor = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool has_value = i + 1 < argc;
        if (arg == "--help" || arg == "-h") {
            std::printf("%s\n%s", kUsage, kelda::replay::kScriptFormat);
            return trace_written() ? 0 : 1;
        } else if (arg == "--frame" && has_value) {
            frame_file = argv[++i];
        } else if (arg == "--factor" && has_value) {
            factor = factor_of(argv[++i]);
            if (!factor) {
                std::fprintf(stderr, "kelda-replay: --factor takes a whole number from 1 to 16, not %s\n",
                             kelda::replay::shown_word(argv[i]).c_str());
                return 2;
            }
        } else if (arg == "--repaint-frames" && has_value) {
            repaint_prefix = argv[++i];
        } else {
            std::fprintf(stderr, "%s(--help tells the script's form)\n", kUsage);
            return 2;
        }
    }
    std::string text;
    if (!read_all(stdin, text)) {
        std::fprintf(stderr, "kelda-replay: cannot read the script: %s\n", std::strerror(errno));
        return 2;
    }
    std::vector<kelda::replay::ScriptLine> script;
    kelda::replay::ScriptError error;
    if (!kelda::replay::parse_script(text, script, error)) {
        std::fprintf(stderr, "kelda-replay: %s\n", error.message().c_str());
        return 2;
    }
    const kelda::Assets assets = kelda::embedded_assets();
    kelda::HeadlessBackend backend;
    backend.set_factor(factor);
    for (const kelda::replay::ScriptLine& line : script) {
        if (line.idle)
            backend.run_until(line.at);
        else
            backend.push(line.at, line.event, line.words);
    }
    kelda::Application app(backend, assets);
    TForm1 form(app);
    TraceWriter trace(form, app, repaint_prefix);
    app.set_tracer(&trace);
    app.run(form);
    if (!trace_written() || trace.failed) return 1;
    if (!frame_file.empty() && !write_bmp(frame_file, enlarged(app.compose(), factor / app.frame().scale))) return 1;
    return 0;
}
