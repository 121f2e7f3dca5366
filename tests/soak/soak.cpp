// kelda-soak: a long game on the headless backend, played by an autopilot that
// chases the falling foods and, now and then, uses every other control (pause
// and sound by key and by button, the arrow buttons, other keys, right and
// middle presses, double clicks, presses released elsewhere, new games in the
// middle of a game), until it closes the window with the close button. The
// game's invariants are checked after every event.
//
// Memory must stay steady: the operator-new allocations alive at the 10th
// minute and at the end must be the same in number and bytes. The heap in
// use and the resident size are reported beside them.
//
//   kelda-soak [--minutes N] [--script FILE]
// --script writes the events as a kelda-replay script, to replay the same game.
// Exit code 0 when clean, 1 on a broken invariant, a handler error or growth.
#include "alloc_counter.h"
#include "assets/embedded.h"
#include "invariants.h"
#include "ring_backend.h"
#include "toolkit/virtual_keys.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

using kelda::InputEvent;
using kelda::MouseButton;
using K = InputEvent::Kind;

using namespace kelda::vk;
constexpr int64_t kMinute = 60 * 1000;

long resident_kb() {
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * 4;
}

struct Sample {
    kelda::alloc::Counts counts;
    size_t heap_in_use = 0;
    long rss_kb = 0;
    static Sample take() {
        struct mallinfo2 m = mallinfo2();
        return {kelda::alloc::now(), m.uordblks, resident_kb()};
    }
};

class Autopilot : public kelda::checks::InvariantWatch {
public:
    Autopilot(TForm1& form, kelda::Application& app, kelda::bench::RingBackend& backend, int64_t end_ms, FILE* script)
        : InvariantWatch(form, app), form_(form), app_(app), backend_(backend), end_ms_(end_ms), script_(script) {}

    void begin_event(int64_t now, const std::string& words) override {
        InvariantWatch::begin_event(now, words);
        last_was_tick_ = words == "tick";
    }
    void end_event() override {
        InvariantWatch::end_event();
        decide();
    }

    // Sets up the first moves; the rest follow from what happens.
    void begin() { click(500, "Image3"); }

    int games = 0, best_score = 0, fastest_speed = 100, pauses = 0, sound_flips = 0, mischief = 0;
    bool closed = false, sampled = false, overflowed = false;
    Sample at_ten, at_end;

private:
    int64_t slot() const { return std::max(backend_.now_ms(), last_) + 1; }
    bool pending() const { return last_ > backend_.now_ms(); }

    void push(int64_t at, const InputEvent& e, const std::string& words) {
        last_ = at;
        if (!backend_.push(at, e)) overflowed = true;
        if (script_) std::fprintf(script_, "%lld %s\n", static_cast<long long>(at), words.c_str());
    }
    void key(int64_t at, int vk, bool up = false) {
        InputEvent e;
        e.kind = up ? K::KeyUp : K::Key;
        e.vk = vk;
        push(at, e, (up ? "keyup " : "key ") + std::to_string(vk));
    }
    void tap(int64_t at, int vk) {
        key(at, vk);
        key(at, vk, true);
    }
    void mouse(int64_t at, K kind, int x, int y, MouseButton b = MouseButton::Left, bool twice = false) {
        InputEvent e;
        e.kind = kind;
        e.x = x;
        e.y = y;
        e.button = b;
        e.double_click = twice;
        static const char* const words[] = {"left", "right", "middle"};
        push(at, e,
             std::string(kind == K::Press ? "press " : "release ") + std::to_string(x) + " " + std::to_string(y) +
                 " " + words[static_cast<int>(b)] + (twice ? " 2" : ""));
    }
    kelda::Area spot(const char* name) { return app_.screen().area(app_.screen().index_of(name)); }
    void click(int64_t at, const char* name, MouseButton b = MouseButton::Left) {
        const kelda::Area a = spot(name);
        mouse(at, K::Press, a.x + a.w / 2, a.y + a.h / 2, b);
        mouse(at, K::Release, a.x + a.w / 2, a.y + a.h / 2, b);
    }
    uint32_t random() {  // a fixed sequence: every run plays the same game
        seed_ = seed_ * 1664525u + 1013904223u;
        return seed_ >> 8;
    }

    void decide() {
        if (closed) return;
        const GameState& g = form_.state;
        const int64_t now = backend_.now_ms();
        best_score = std::max(best_score, g.score);
        if (g.playing && g.speed >= 1) fastest_speed = std::min(fastest_speed, g.speed);
        if (!sampled && now >= 10 * kMinute) {
            sampled = true;
            at_ten = Sample::take();
        }
        if (now >= end_ms_) {
            at_end = Sample::take();
            closed = true;
            click(slot(), "Image7");  // the close button ends the run
            return;
        }
        if (pending()) return;
        if (!g.playing) {  // before the first game or after the last drop: a new game
            if (random() % 4 == 0) tap(now + 300, kS), ++sound_flips;
            click(now + 1000, "Image3");
            ++games;
            return;
        }
        if (g.paused) {  // resume by key or by button
            if (random() % 2) tap(now + 700, kP);
            else click(now + 700, "Image5");
            return;
        }
        if (!last_was_tick_) return;
        if (random() % 60 == 0) {
            play_a_trick(slot());
            return;
        }
        steer(slot());
    }

    // Goes to the column whose food lands soonest.
    void steer(int64_t at) {
        const GameState& g = form_.state;
        const int32_t phases[] = {g.phase1, g.phase2, g.phase3};
        int target = g.cook, soonest = 100;
        for (int n = 1; n <= 3; ++n) {
            const int p = phases[n - 1];
            const int left = p >= 2 && p <= 9 ? 9 - p : 100;
            if (left < soonest || (left == soonest && std::abs(n - g.cook) < std::abs(target - g.cook))) {
                soonest = left;
                target = n;
            }
        }
        for (int c = g.cook; c != target; c += target > c ? 1 : -1) tap(at, target > c ? kRight : kLeft);
    }

    void play_a_trick(int64_t at) {
        ++mischief;
        switch (random() % 12) {
            case 0: tap(at, kP), ++pauses; break;
            case 1: click(at, "Image5"), ++pauses; break;
            case 2: tap(at, kS), ++sound_flips; break;
            case 3: click(at, "Image13"), ++sound_flips; break;
            case 4: click(at, "Image9"); break;   // the arrow buttons only look pressed
            case 5: click(at, "Image11"); break;
            case 6: tap(at, random() % 2 ? 32 : 65); break;
            case 7: click(at, "Image3", MouseButton::Right); break;  // no click from these
            case 8: click(at, "Image7", MouseButton::Middle); break;
            case 9: {  // a double click on the sound button: one flip, not two
                click(at, "Image13");
                const kelda::Area a = spot("Image13");
                mouse(at, K::Press, a.x + 2, a.y + 2, MouseButton::Left, true);
                mouse(at, K::Release, a.x + 2, a.y + 2);
                ++sound_flips;
                break;
            }
            case 10: {  // pressed on the new-game button, released beside it: no new game
                const kelda::Area a = spot("Image3");
                mouse(at, K::Press, a.x + 1, a.y + 1);
                mouse(at, K::Release, a.x - 20, a.y + 40);
                break;
            }
            case 11:
                if (random() % 8 == 0) {
                    click(at, "Image3");  // a new game in the middle of one
                    ++games;
                } else {
                    mouse(at, K::Press, 200, 110);  // on the kitchen: nothing there to press
                    mouse(at, K::Release, 200, 110);
                }
                break;
        }
    }

    TForm1& form_;
    kelda::Application& app_;
    kelda::bench::RingBackend& backend_;
    int64_t end_ms_;
    FILE* script_;
    int64_t last_ = 0;
    uint32_t seed_ = 20240601u;
    bool last_was_tick_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    int minutes = 60;
    const char* script_file = nullptr;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--minutes") && i + 1 < argc) minutes = std::atoi(argv[++i]);
        else if (!std::strcmp(argv[i], "--script") && i + 1 < argc) script_file = argv[++i];
        else {
            std::fprintf(stderr, "usage: kelda-soak [--minutes N] [--script FILE]\n");
            return 2;
        }
    }

    FILE* script = nullptr;
    if (script_file) {
        if (!(script = std::fopen(script_file, "w"))) return std::perror(script_file), 2;
        std::fprintf(script, "# %d minutes of play by kelda-soak's autopilot\n", minutes);
    }
    const kelda::Assets assets = kelda::embedded_assets();
    const kelda::WindowDescription layout = kelda::parse_window_description(assets.description());
    kelda::bench::RingBackend backend((minutes + 1) * kMinute);
    kelda::Application app(backend, assets);
    TForm1 form(app);
    app.open_players({KELDA_ASSETS_DIR});
    Autopilot pilot(form, app, backend, minutes * kMinute, script);
    app.set_tracer(&pilot);
    pilot.begin();
    const Sample at_start = Sample::take();
    app.run(form);
    if (script) std::fclose(script);

    std::printf("kelda-soak: %d virtual minutes, %llu events, %d games, best score %d, fastest speed %d, "
                "%d pause and %d sound switches, %d other controls\n",
                minutes, static_cast<unsigned long long>(pilot.events()), pilot.games, pilot.best_score,
                pilot.fastest_speed, pilot.pauses, pilot.sound_flips, pilot.mischief);
    std::printf("kelda-soak: at the start %lld allocations alive (%lld bytes), heap %zu bytes, RSS %ld kB\n",
                static_cast<long long>(at_start.counts.live), static_cast<long long>(at_start.counts.live_bytes),
                at_start.heap_in_use, at_start.rss_kb);
    int failures = 0;
    if (!pilot.failure().empty()) std::printf("FAIL invariant: %s\n", pilot.failure().c_str()), ++failures;
    if (backend.messages) std::printf("FAIL handler error: %s\n", backend.first_message.c_str()), ++failures;
    if (pilot.overflowed) std::printf("FAIL the autopilot queued more events than its ring holds\n"), ++failures;
    if (!pilot.closed) std::printf("FAIL the run ended before the close button\n"), ++failures;
    if (pilot.sampled) {
        for (const auto& [when, s] : {std::pair{"minute 10", pilot.at_ten}, std::pair{"the end", pilot.at_end}})
            std::printf("kelda-soak: at %-9s %lld allocations alive (%lld bytes), %llu made, heap %zu bytes, "
                        "RSS %ld kB\n",
                        when, static_cast<long long>(s.counts.live), static_cast<long long>(s.counts.live_bytes),
                        static_cast<unsigned long long>(s.counts.made), s.heap_in_use, s.rss_kb);
        const uint64_t made = pilot.at_end.counts.made - pilot.at_ten.counts.made;
        std::printf("kelda-soak: %llu allocations made from minute 10 to the end (nearly all the tracer's words)\n",
                    static_cast<unsigned long long>(made));
        if (pilot.at_end.counts.live != pilot.at_ten.counts.live ||
            pilot.at_end.counts.live_bytes != pilot.at_ten.counts.live_bytes)
            std::printf("FAIL the live allocations grew between minute 10 and the end\n"), ++failures;
    }
    return failures ? 1 : 0;
}
