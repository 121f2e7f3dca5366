// Play fuzz target: the input bytes become a stream of input events (keys with
// any code, presses and releases of any button anywhere, double clicks, close
// requests, waits of any length, bursts that fill the loop's queue, and spells
// of steering the cook under the falling foods, so that long games with high
// scores are reached too) played through the real window, loop and rules on a
// virtual clock. After every event the game's invariants are checked
// (invariants.h); a broken invariant, or an error that reaches the event loop
// from a handler, aborts with the reason.
//
// The bytes are read as the game runs: after each event, when nothing is
// waiting, the next operation is decoded: one byte picks it (low four bits),
// the bytes after it are its arguments. Virtual time per input is capped at
// kMaxVirtualMs so that one input never takes long.
#include "assets/embedded.h"
#include "invariants.h"
#include "ring_backend.h"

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

class Player : public kelda::checks::InvariantWatch {
public:
    Player(TForm1& form, kelda::Application& app, kelda::bench::RingBackend& backend, const uint8_t* data,
           size_t size)
        : InvariantWatch(form, app), form_(form), screen_(app.screen()), backend_(backend), in_(data, size) {}

    void begin_event(int64_t now, const std::string& words) override {
        InvariantWatch::begin_event(now, words);
        tick_ = words == "tick";
    }
    void end_event() override {
        InvariantWatch::end_event();
        if (failure().empty()) feed();
    }
    bool overflowed = false;

private:
    int64_t now() { return backend_.now_ms(); }
    int64_t slot() { return at_ = std::max(at_, now()); }
    void push(const InputEvent& e) {
        if (!backend_.push(slot(), e)) overflowed = true;
        ++queued_;
    }
    void key(K kind, int vk) {
        InputEvent e;
        e.kind = kind;
        e.vk = vk;
        push(e);
    }
    void mouse(K kind, int x, int y, MouseButton button, bool double_click = false) {
        InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = button;
        e.double_click = double_click && kind == K::Press;
        push(e);
    }
    void at_spot(K kind, uint8_t b) {
        const kelda::Area a = screen_.area(screen_.index_of(kHotSpots[b % 6]));
        mouse(kind, a.x + a.w / 2, a.y + a.h / 2, static_cast<MouseButton>((b / 6) % 3), (b / 18) & 1);
    }
    void click(uint8_t b, bool twice) {
        const kelda::Area a = screen_.area(screen_.index_of(kHotSpots[b % 6]));
        const int x = a.x + (b / 6) % a.w, y = a.y + (b / 6) % a.h;  // anywhere inside
        mouse(K::Press, x, y, MouseButton::Left);
        mouse(K::Release, x, y, MouseButton::Left);
        if (!twice) return;
        mouse(K::Press, x, y, MouseButton::Left, true);
        mouse(K::Release, x, y, MouseButton::Left);
    }
    void wait(int64_t ms) { at_ = std::max(at_, now()) + ms; }

    // Moves the cook towards the column whose food lands soonest.
    void steer() {
        const GameState& g = form_.state;
        const int32_t phases[] = {g.phase1, g.phase2, g.phase3};
        int target = g.cook, soonest = 100;
        for (int n = 1; n <= 3; ++n) {
            const int p = phases[n - 1];
            const int left = p >= 2 && p <= 9 ? 9 - p : 100;
            if (left < soonest) soonest = left, target = n;
        }
        for (int c = g.cook; c >= 1 && c <= 3 && c != target; c += target > c ? 1 : -1) {
            key(K::Key, target > c ? 39 : 37);
            key(K::KeyUp, target > c ? 39 : 37);
        }
    }

    // Decodes operations until one has put an event in the queue, or the input ends.
    void feed() {
        if (backend_.pending() > 0) return;
        if (now() >= kMaxVirtualMs) {
            backend_.set_horizon(now());
            return;
        }
        if (steering_ > 0) {
            if (form_.Timer1.Enabled()) {
                backend_.set_horizon(now() + 100);
                if (tick_) --steering_, steer();
                return;
            }
            steering_ = 0;
        }
        const size_t queued = queued_;
        while (queued_ == queued && in_.more()) decode(in_.u8());
        backend_.set_horizon(std::min(kMaxVirtualMs, std::max(at_, now())));
    }

    void decode(uint8_t op) {
        switch (op & 15) {
            case 0: key(K::Key, kGameKeys[in_.u8() % 4]); break;
            case 1: key(K::KeyUp, kGameKeys[in_.u8() % 4]); break;
            case 2: key(K::Key, in_.u16()); break;
            case 3: key(K::KeyUp, in_.u16()); break;
            case 4: at_spot(K::Press, in_.u8()); break;
            case 5: at_spot(K::Release, in_.u8()); break;
            case 6:
            case 7: {  // anywhere, a little beyond the window too
                const int x = in_.u16() % 421 - 24, y = in_.u16() % 277 - 24;
                const uint8_t b = in_.u8();
                mouse((op & 15) == 6 ? K::Press : K::Release, x, y, static_cast<MouseButton>(b % 3), (b / 3) & 1);
                break;
            }
            case 8: click(in_.u8(), false); break;
            case 9: click(in_.u8(), true); break;
            case 10: wait(in_.u8()); break;
            case 11: wait(50 * in_.u8()); break;
            case 12: wait(100 * static_cast<int64_t>(in_.u16())); break;
            case 13: {
                const uint8_t b = in_.u8();
                if (b == 0) {
                    InputEvent e;
                    e.kind = K::Close;
                    push(e);
                } else if (b < 128) {  // a burst of keys at one moment: up to 381, more than the loop queues
                    for (int i = 0; i < 3 * b; ++i) key(i % 2 ? K::KeyUp : K::Key, kGameKeys[(b + i / 2) % 4]);
                } else {
                    mouse(K::Motion, b % 373, (b * 7) % 229, MouseButton::Left);
                }
                break;
            }
            case 14: steering_ = 20 * (1 + in_.u8()); break;  // up to about four minutes of play
            case 15: {
                const int vk = in_.u8() % 2 ? 39 : 37;
                key(K::Key, vk);
                key(K::KeyUp, vk);
                break;
            }
        }
    }

    TForm1& form_;
    kelda::SpriteScreen& screen_;
    kelda::bench::RingBackend& backend_;
    Bytes in_;
    int64_t at_ = 0;
    size_t queued_ = 0;
    int steering_ = 0;
    bool tick_ = false;
};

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
    static const kelda::Assets assets = kelda::embedded_assets();
    static const kelda::WindowDescription layout = kelda::parse_window_description(assets.description());
    kelda::bench::RingBackend backend(0);
    kelda::Application app(backend, assets);
    TForm1 form(app);
    Player player(form, app, backend, data, size);
    app.set_tracer(&player);
    app.run(form);  // the player feeds the loop as it goes
    if (!player.failure().empty()) die("invariant broken", player.failure());
    if (backend.messages) die("a handler failed", backend.first_message);
    if (player.overflowed) die("the fuzz driver", "more events than the ring holds");
    g_events += player.events();
    ++g_inputs;
    return 0;
}
