// Play fuzz target: the input bytes become a stream of input events (keys with
// any code, presses and releases of any button anywhere, double clicks, close
// requests, waits of any length) played through the real window, loop and
// rules on the headless backend. After every event the game's invariants are
// checked (invariants.h); a broken invariant, or an error that reaches the
// event loop from a handler, aborts with the reason.
//
// Encoding: one byte picks the event (low four bits), the bytes after it are
// its arguments; the input ends where the bytes do. Virtual time per input is
// capped at kMaxVirtualMs so that one input never takes long.
#include "invariants.h"
#include "toolkit/headless_backend.h"

#include <cstdio>
#include <cstdlib>

namespace {

using kelda::InputEvent;
using kelda::MouseButton;
using K = InputEvent::Kind;

constexpr int64_t kMaxVirtualMs = 2 * 60 * 60 * 1000;
constexpr int kGameKeys[] = {37, 39, 80, 83};  // Left, Right, P, S
const char* const kHotSpots[] = {"Image3", "Image5", "Image7", "Image13", "Image9", "Image11"};

uint64_t g_events = 0, g_inputs = 0;

void report() {
    std::fprintf(stderr, "kelda play fuzzer: %llu events checked in %llu inputs\n",
                 static_cast<unsigned long long>(g_events), static_cast<unsigned long long>(g_inputs));
}

class Bytes {
public:
    Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    bool more() const { return at_ < size_; }
    uint8_t u8() { return at_ < size_ ? data_[at_++] : 0; }
    uint16_t u16() { return static_cast<uint16_t>(u8() | (u8() << 8)); }

private:
    const uint8_t* data_;
    size_t size_, at_ = 0;
};

struct Script {
    kelda::HeadlessBackend& backend;
    kelda::SpriteScreen& screen;
    int64_t now = 0;

    void wait(int64_t ms) { now = std::min(kMaxVirtualMs, now + ms); }
    void key(K kind, int vk) {
        InputEvent e;
        e.kind = kind;
        e.vk = vk;
        backend.push(now, e);
    }
    void mouse(K kind, int x, int y, MouseButton button, bool double_click = false) {
        InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = button;
        e.double_click = double_click && kind == K::Press;
        backend.push(now, e);
    }
    void at_spot(K kind, uint8_t b) {
        const kelda::Area a = screen.area(screen.index_of(kHotSpots[b % 6]));
        mouse(kind, a.x + a.w / 2, a.y + a.h / 2, static_cast<MouseButton>((b / 6) % 3), (b / 18) & 1);
    }
    void click(uint8_t b, bool twice) {
        const kelda::Area a = screen.area(screen.index_of(kHotSpots[b % 6]));
        const int x = a.x + (b / 6) % a.w, y = a.y + (b / 6) % a.h;  // anywhere inside
        mouse(K::Press, x, y, MouseButton::Left);
        mouse(K::Release, x, y, MouseButton::Left);
        if (!twice) return;
        mouse(K::Press, x, y, MouseButton::Left, true);
        mouse(K::Release, x, y, MouseButton::Left);
    }
};

void schedule(Bytes& in, Script& s) {
    while (in.more()) {
        const uint8_t op = in.u8();
        switch (op & 15) {
            case 0: s.key(K::Key, kGameKeys[in.u8() % 4]); break;
            case 1: s.key(K::KeyUp, kGameKeys[in.u8() % 4]); break;
            case 2: s.key(K::Key, in.u16()); break;
            case 3: s.key(K::KeyUp, in.u16()); break;
            case 4: s.at_spot(K::Press, in.u8()); break;
            case 5: s.at_spot(K::Release, in.u8()); break;
            case 6:
            case 7: {  // anywhere, a little beyond the window too
                const int x = in.u16() % 421 - 24, y = in.u16() % 277 - 24;
                const uint8_t b = in.u8();
                s.mouse((op & 15) == 6 ? K::Press : K::Release, x, y, static_cast<MouseButton>(b % 3), (b / 3) & 1);
                break;
            }
            case 8: s.click(in.u8(), false); break;
            case 9: s.click(in.u8(), true); break;
            case 10: s.wait(in.u8()); break;
            case 11: s.wait(50 * in.u8()); break;
            case 12: s.wait(100 * static_cast<int64_t>(in.u16())); break;
            case 13: {
                const uint8_t b = in.u8();
                if (b == 0) {
                    InputEvent e;
                    e.kind = K::Close;
                    s.backend.push(s.now, e);
                } else {
                    s.mouse(K::Motion, b % 373, (b * 7) % 229, MouseButton::Left);
                }
                break;
            }
            case 14: s.wait(50); break;
            case 15: {
                const int vk = in.u8() % 2 ? 39 : 37;
                s.key(K::Key, vk);
                s.key(K::KeyUp, vk);
                break;
            }
        }
    }
    s.backend.run_until(s.now);
}

[[noreturn]] void die(const char* what, const std::string& why) {
    std::fprintf(stderr, "kelda play fuzzer: %s: %s\n", what, why.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::atexit(report);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const kelda::Assets assets = kelda::Assets::embedded();
    static const kelda::WindowDescription layout = kelda::parse_window_description(assets.description);
    kelda::HeadlessBackend backend(layout.width, layout.height);
    kelda::Application app(backend, assets);
    TForm1 form(app);
    kelda::checks::InvariantWatch watch(form, app);
    app.set_tracer(&watch);

    Bytes in(data, size);
    Script script{backend, app.screen()};
    schedule(in, script);

    app.show(form);
    if (std::string why = watch.check(); !why.empty()) die("at start", why);
    app.loop(form);
    if (!watch.failure().empty()) die("invariant broken", watch.failure());
    if (!backend.messages().empty()) die("a handler failed", backend.messages().front());
    g_events += watch.events();
    ++g_inputs;
    return 0;
}
