#include "web/web_backend.h"

#include "toolkit/pad_mapping.h"
#include "toolkit/sharp_factor.h"
#include "toolkit/startup_error.h"
#include "web/page_event.h"
#include "web/web_keys.h"

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <map>

// The page side (web_backend.js). kelda_web_wait, kelda_web_sleep and
// kelda_web_open_cue return to the browser until they are done.
extern "C" {
void kelda_web_init(int width, int height, const int* controls, int count);
double kelda_web_now();
int kelda_web_sighting(double* at);
int kelda_web_take(double* fields);
void kelda_web_wait(double deadline_ms);
void kelda_web_sleep(int ms);
void kelda_web_put(int width, int height, const uint32_t* rgba, int x, int y, int w, int h);
void kelda_web_show();
int kelda_web_factor();
void kelda_web_cursor(int hand);
void kelda_web_message(const char* title, const char* text);
void kelda_web_fail(const char* title, const char* text, int again);
void kelda_web_news(unsigned what, int score, int mark);
void kelda_web_closed();
int kelda_web_open_cue(const char* file, char* error, int error_size);
void kelda_web_play(int voice);
int kelda_web_fetched_size(const char* name);
void kelda_web_fetched_copy(const char* name, char* to);
void kelda_web_queue(int kind, int vk, int x, int y);

// Called by the page for each key event: the virtual-key code, and 0x10000
// when the page is to cancel the browser's own use of the key.
EMSCRIPTEN_KEEPALIVE int kelda_web_key(const char* code, const char* key, int ctrl, int alt, int meta) {
    const int vk = kelda::web_virtual_key(code, key);
    return vk | (kelda::web_key_claimed(vk, ctrl != 0, alt != 0, meta != 0) ? 0x10000 : 0);
}

// A gamepad's control changed, as the page reads the pads (standard mapping):
// what 0, button `code` (its index in the standard layout) went down (value
// 1) or up; what 1, the left stick's horizontal axis moved to `value`
// (-32768 to 32767); what 2, the pad has gone. The desktop's mapping makes
// keys and clicks of it, queued as the page's own.
EMSCRIPTEN_KEEPALIVE void kelda_web_pad(int pad, int what, int code, int value);
void kelda_web_pad(int pad, int what, int code, int value) {
    if (kelda::WebBackend* backend = kelda::WebBackend::running()) backend->pad(pad, what, code, value);
}

// The factor that the page shows the picture at when `fit` fits, with the
// picture sets `sets` beside it (bit s for the set drawn at s times).
EMSCRIPTEN_KEEPALIVE int kelda_web_sharp_factor(int fit, int sets) {
    return kelda::sharp_factor(fit, static_cast<unsigned>(sets));
}

// The set that the module draws `factor` with, of the sets `sets`: the page
// chooses by its own copy of the rule (index.html), which its tests hold to
// these two.
EMSCRIPTEN_KEEPALIVE int kelda_web_set_for_factor(int factor, int sets) {
    return kelda::set_for_factor(factor, static_cast<unsigned>(sets));
}
}

namespace kelda {

namespace {

using namespace page;

MouseButton button_of(int b) { return b == 2 ? MouseButton::Right : b == 1 ? MouseButton::Middle : MouseButton::Left; }

WebBackend* running_backend = nullptr;

// The standard layout's buttons, in its order.
constexpr PadButton kStandardButtons[] = {
    PadButton::South,        PadButton::East,          PadButton::West,     PadButton::North,
    PadButton::LeftShoulder, PadButton::RightShoulder, PadButton::Other,    PadButton::Other,  // the triggers
    PadButton::Back,         PadButton::Start,         PadButton::LeftStick, PadButton::RightStick,
    PadButton::DpadUp,       PadButton::DpadDown,      PadButton::DpadLeft, PadButton::DpadRight,
    PadButton::Guide,
};

}  // namespace

WebBackend* WebBackend::running() { return running_backend; }

WebBackend::~WebBackend() {
    if (running_backend == this) running_backend = nullptr;
}

void WebBackend::set_new_game_point(int x, int y) {
    start_x_ = x;
    start_y_ = y;
    new_game_key_.set_point(x, y);
}

void WebBackend::pad(int pad, int what, int code, int value) {
    auto found = pads_.find(pad);
    if (found == pads_.end()) {
        if (what == 2) return;
        found = pads_.emplace(pad, PadMapping(start_x_, start_y_)).first;
    }
    pad_out_.clear();
    if (what == 0) {
        constexpr int kCount = static_cast<int>(sizeof kStandardButtons / sizeof kStandardButtons[0]);
        if (code < 0 || code >= kCount || kStandardButtons[code] == PadButton::Other) return;
        found->second.button(kStandardButtons[code], value != 0, pad_out_);
    } else if (what == 1) {
        found->second.left_stick_x(value, pad_out_);
    } else {
        found->second.release_all(pad_out_);
        pads_.erase(found);
    }
    for (const InputEvent& e : pad_out_) {
        switch (e.kind) {
            case InputEvent::Kind::Key: kelda_web_queue(kKey, e.vk, 0, 0); break;
            case InputEvent::Kind::KeyUp: kelda_web_queue(kKeyUp, e.vk, 0, 0); break;
            case InputEvent::Kind::Press: kelda_web_queue(kPress, 0, e.x, e.y); break;
            case InputEvent::Kind::Release: kelda_web_queue(kRelease, 0, e.x, e.y); break;
            default: break;
        }
    }
}

void web_fail_start(const std::string& caption, const std::string& text, bool retry_may_help) {
    kelda_web_fail(caption.c_str(), text.c_str(), retry_may_help ? 1 : 0);
}

// Each control to the page as ten numbers: the hot spot and the drawn look
// (x, y, w, h each), the key, and the address of its page id.
WebBackend::WebBackend(int width, int height, const std::vector<Control>& controls) {
    std::vector<int> fields;
    for (const Control& c : controls) {
        fields.insert(fields.end(), {c.hot_spot.x, c.hot_spot.y, c.hot_spot.w, c.hot_spot.h, c.look.x, c.look.y,
                                     c.look.w, c.look.h, c.vk,
                                     static_cast<int>(reinterpret_cast<intptr_t>(c.page_id))});
    }
    kelda_web_init(width, height, fields.data(), static_cast<int>(controls.size()));
    running_backend = this;
}

void WebBackend::announce(const NewsItems& news) { kelda_web_news(news.what, news.score, news.mark); }

// The page's clock less every stretch that the page was hidden: the hold
// takes each change of the page's visibility first.
int64_t WebBackend::now_ms() {
    take_sightings();
    return unseen_.game_time(static_cast<int64_t>(std::floor(kelda_web_now())));
}

void WebBackend::take_sightings() {
    double at = 0;
    for (int seen; (seen = kelda_web_sighting(&at)) != 0;) {
        const auto moment = static_cast<int64_t>(std::floor(at));
        if (seen == 1)
            unseen_.hide(moment);
        else
            unseen_.show(moment);
    }
}

bool WebBackend::poll(InputEvent& event) {
    double f[kFields];
    for (;;) {
        if (!kelda_web_take(f)) return false;
        event = InputEvent{};
        const double x = f[kX], y = f[kY];
        event.x = static_cast<int>(std::floor(x));
        event.y = static_cast<int>(std::floor(y));
        event.vk = static_cast<int>(f[kVk]);
        event.button = button_of(static_cast<int>(f[kButton]));
        int kind = static_cast<int>(f[kKind]);
        if (kind == kKey || kind == kKeyUp) {
            // F2 is a click on the new-game button, counted as the page's own presses are.
            event.kind = kind == kKey ? InputEvent::Kind::Key : InputEvent::Kind::KeyUp;
            const NewGameKey::Verdict v = new_game_key_.take(event);
            if (v == NewGameKey::Verdict::Drop) continue;
            if (v == NewGameKey::Verdict::Key) return true;
            if (event.kind == InputEvent::Kind::Release) return true;
            event.double_click =
                clicks_.press(event.button, event.x, event.y, static_cast<int64_t>(std::floor(f[kTime])));
            return true;
        }
        switch (kind) {
            case kPress:
                event.kind = InputEvent::Kind::Press;
                event.double_click = clicks_.press(event.button, x, y, static_cast<int64_t>(std::floor(f[kTime])));
                return true;
            case kRelease: event.kind = InputEvent::Kind::Release; return true;
            case kMotion: event.kind = InputEvent::Kind::Motion; return true;
            case kRescale:
                event.kind = InputEvent::Kind::Rescale;
                event.scale = static_cast<int>(f[kScale]);
                return true;
            case kExpose: event.kind = InputEvent::Kind::Expose; return true;
            default: continue;  // nothing that the loop knows
        }
    }
}

// A change of the page's visibility ends the wait too, with no event: the
// loop then waits again, for the deadline that the hold now gives.
Backend::Wait WebBackend::wait(InputEvent& event, int64_t deadline_ms) {
    if (poll(event)) return Wait::Event;
    if (before_wait_) before_wait_();
    take_sightings();
    kelda_web_wait(static_cast<double>(unseen_.platform_deadline(deadline_ms)));
    return poll(event) ? Wait::Event : Wait::Timeout;
}

// The pause ends when the game's time reaches its end: while the page is
// hidden it stands still. (The events stay queued for the loop.)
void WebBackend::sleep_ms(int ms) {
    take_sightings();
    int64_t left = std::max(ms, 0);
    const int64_t end = now_ms() + left;
    for (;;) {
        kelda_web_sleep(unseen_.unseen() ? -1 : static_cast<int>(left));
        left = end - now_ms();
        if (left <= 0) return;
    }
}

// Each area goes to the canvas as the browser's pixels: RGBA bytes, which
// are the words 0xAABBGGRR in the module's little-endian memory.
void WebBackend::present(const Frame& frame, const Area* areas, int count) {
    const Area whole{0, 0, frame.width, frame.height};
    for (int i = 0; i < count; ++i) {
        const Area& a = areas[i];
        const Area in_frame = intersection(scaled(a, frame.scale), whole);
        if (in_frame.empty()) continue;
        rgba_.resize(static_cast<size_t>(in_frame.w) * static_cast<size_t>(in_frame.h));
        uint32_t* out = rgba_.data();
        for (int y = 0; y < in_frame.h; ++y) {
            const uint32_t* in = frame.row(in_frame.y + y) + in_frame.x;
            for (int x = 0; x < in_frame.w; ++x) {
                const uint32_t v = in[x];
                *out++ = 0xFF000000u | (v & 0xFFu) << 16 | (v & 0xFF00u) | (v >> 16 & 0xFFu);
            }
        }
        kelda_web_put(frame.width, frame.height, rgba_.data(), in_frame.x, in_frame.y, in_frame.w, in_frame.h);
    }
}

void WebBackend::show() { kelda_web_show(); }

int WebBackend::factor() const { return kelda_web_factor(); }

void WebBackend::set_hand_cursor(bool hand) { kelda_web_cursor(hand ? 1 : 0); }

void WebBackend::show_message(const std::string& title, const std::string& text) {
    kelda_web_message(title.c_str(), text.c_str());
}

int WebBackend::open(const std::vector<std::string>&, const std::string& file) {
    char error[512] = "";
    const int voice = kelda_web_open_cue(file.c_str(), error, sizeof error);
    if (voice < 0) {
        cue_failed_ = true;
        // The panel offers Start again: what it may mend, and what it cannot.
        throw StartupError("Cannot open \"" + file + "\": " + error + ".\nStart again to try once more. If it fails again, " +
                           "the site's copy of " + file + " is missing or damaged.");
    }
    return voice;
}

void WebBackend::play(int voice) { kelda_web_play(voice); }

void WebBackend::closed() { kelda_web_closed(); }

std::string_view WebBackend::fetched_file(const std::string& name) {
    auto found = fetched_.find(name);
    if (found == fetched_.end()) {
        const int size = kelda_web_fetched_size(name.c_str());
        if (size < 0) return {};
        std::string bytes(static_cast<size_t>(size), '\0');
        kelda_web_fetched_copy(name.c_str(), bytes.data());
        found = fetched_.emplace(name, std::move(bytes)).first;
    }
    return found->second;
}

}  // namespace kelda
