/*
 * Carries input, due ticks and painting between the backend and the form. Construction builds the
 * screen, players and timers from the window description; handlers are bound afterwards, since
 * binding looks components up on that screen. At run time loop takes events through a queue to
 * dispatch, which hands them to the form or, for the mouse, to the handlers kept by component
 * index. Drawing is indirect: marks gather on the screen, and paint_and_push composes them into
 * frame_ and presents the changed areas.
 */
#include "toolkit/application.h"

#include "toolkit/assets.h"
#include "toolkit/form.h"
#include "toolkit/glyph_sheet.h"

#include "toolkit/picture_file.h"
#include "toolkit/sharp_factor.h"
#include "toolkit/startup_error.h"

#include <algorithm>
#include <cstdio>
#include <exception>

namespace kelda {

namespace {

// The limit counts dispatched entries too until the queue drains and is cleared; events beyond it
// stay with the backend. It is also the reserved size, so pushing never reallocates.
constexpr size_t kQueueCapacity = 256;

const char* button_word(MouseButton b) {
    switch (b) {
        case MouseButton::Left: return "left";
        case MouseButton::Right: return "right";
        case MouseButton::Middle: return "middle";
    }
    return "left";
}

}  // namespace

// Catches only what derives from std::exception; anything else passes through and ends the loop.
// Changes the body made before it threw remain.
template <class Body>
void Application::guarded(const Body& body) {
    try {
        body();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", description_.caption.c_str(), e.what());
        backend_.show_message(description_.caption, e.what());
    }
}

// The pictures_ lambda reads assets_ through this, which holds because an Application can be
// neither copied nor moved.
Application::Application(Backend& backend, const Assets& assets)
    : backend_(backend),
      assets_(assets),
      description_(parse_window_description(assets.description())),
      pictures_([this](const std::string& name) { return assets_.file(name); }) {
    const GlyphSheet* layout_glyphs = glyphs(1);
    if (!layout_glyphs) throw DescriptionError("the label glyphs cannot be loaded");
    screen_ = std::make_unique<SpriteScreen>(description_, pictures_, *layout_glyphs);
    frame_ = Frame(description_.width, description_.height, 1);
    // One slot per component, bound or not, so an index from hit needs no further check than being
    // 0 or more.
    mouse_.resize(static_cast<size_t>(screen_->count()));
    for (const ComponentSpec& c : description_.components) {
        // Players and timers live on the heap, so references given out by player() and timer()
        // survive growth of these vectors. The timers' clock refers to the backend, which must
        // outlive them.
        if (c.kind == ComponentKind::Player)
            players_.push_back(std::make_unique<MediaPlayer>(c.name, c.file, trace_));
        else if (c.kind == ComponentKind::Timer)
            timers_.push_back(std::make_unique<TTimer>(c.name, c.interval_ms, [&b = backend_] { return b.now_ms(); }));
    }
    queue_.reserve(kQueueCapacity);
}

Application::~Application() = default;

// The scale itself is the index, so slot 0 stays empty. Growing the vector moves the owners but
// not the sheets, so pointers returned earlier stay valid.
const GlyphSheet* Application::glyphs(int scale) {
    if (static_cast<size_t>(scale) >= glyphs_.size()) glyphs_.resize(static_cast<size_t>(scale) + 1);
    std::unique_ptr<GlyphSheet>& sheet = glyphs_[static_cast<size_t>(scale)];
    if (!sheet) {
        const std::string_view metrics = assets_.file(glyph_metrics_asset(scale));
        if (metrics.empty()) return nullptr;  // no such set here
        std::string name = glyph_sheet_asset(scale);
        const std::string_view bytes = assets_.file(name);
        Pixels pixels;
        std::string error;
        // Once the metrics exist, a picture that does not decode is a fault, not an absent set.
        // The slot stays empty after the throw.
        if (!decode_picture(bytes.data(), bytes.size(), pixels, error)) throw DescriptionError(name.append(": ").append(error));
        sheet = std::make_unique<GlyphSheet>(metrics, pixels);
    }
    return sheet.get();
}

// Walks down from the preferred set to one that divides the factor and loads. Starting at set 4
// for factor 4, a failure skips 3 (4 % 3 is 1) and tries 2, then 1.
int Application::use_factor(int factor) {
    factor = std::max(factor, 1);
    for (int scale = set_for_factor(factor); scale >= 1; --scale) {
        if (factor % scale != 0 || (unusable_sets_ >> scale & 1u)) continue;
        if (scale == screen_->scale()) break;
        // A set whose files are not here (not built in, or not yet fetched
        // beside the page) is simply not at hand; one that is here but does
        // not load is a fault, said once, and the next smaller set will do.
        try {
            const GlyphSheet* sheet = glyphs(scale);
            if (!sheet) continue;
            // The frame is replaced only after the screen has taken the set, so a throw here
            // leaves frame_ at its former scale.
            screen_->use_set(scale, pictures_, *sheet);
            frame_ = Frame(description_.width, description_.height, scale);
            break;
        } catch (const std::exception& e) {
            unusable_sets_ |= 1u << scale;
            std::fprintf(stderr, "%s: the picture set drawn at %d times cannot be used: %s\n",
                         description_.caption.c_str(), scale, e.what());
        }
    }
    // Needed even when the set stays: factor 5 is divided by none of 2, 3 and 4, so going there
    // from 1 keeps set 1, yet the whole window must be presented again.
    screen_->mark_all();
    return screen_->scale();
}

// The players open in order and the first that fails ends the start; the
// later ones are not opened, only looked for, so that the one message names
// every cue that is missing.
void Application::open_players(const std::vector<std::string>& directories) {
    Cues* cues = backend_.cues();
    for (size_t i = 0; i < players_.size(); ++i) {
        try {
            players_[i]->Open(directories, cues);
        } catch (const StartupError& e) {
            std::string text = e.what();
            for (size_t later = i + 1; later < players_.size(); ++later)
                if (cues && cues->missing(directories, players_[later]->File()))
                    text += ", and \"" + players_[later]->File() + "\" is missing too";
            // Thrown as the same type, with the longer text; without a sound side no later cue is
            // looked for and the first message stands alone.
            throw StartupError(text);
        }
    }
}

TTimer& Application::timer(std::string_view name) {
    for (auto& t : timers_)
        if (t->Name() == name) return *t;
    throw DescriptionError("the window has no timer named " + std::string(name));
}

MediaPlayer& Application::player(std::string_view name) {
    for (auto& p : players_)
        if (p->Name() == name) return *p;
    throw DescriptionError("the window has no player named " + std::string(name));
}

// Binding again replaces all three handlers. An empty function may be passed; call skips it. The
// joined names, such as Image3MouseDown, are what the trace shows.
void Application::bind_mouse(std::string_view component, std::function<void()> down, std::function<void()> up,
                             std::function<void()> click) {
    int i = screen_->index_of(component);
    if (i < 0) throw DescriptionError("the window has no component named " + std::string(component));
    std::string name(component);
    MouseHandlers& h = mouse_[static_cast<size_t>(i)];
    h.down = {name + "MouseDown", std::move(down)};
    h.up = {name + "MouseUp", std::move(up)};
    h.click = {name + "Click", std::move(click)};
}

// The order of binding is the order in which due_timer looks, so the earlier bound timer wins when
// two are due.
void Application::bind_timer(TTimer& timer, std::function<void()> on_timer) {
    timer_handlers_.push_back({&timer, {timer.Name() + "Timer", std::move(on_timer)}});
}

// Lets a handler show its changes before it returns, for instance ahead of a sleep; otherwise they
// wait for the loop.
void Application::repaint_now() {
    if (trace_.on()) trace_.action("repaint " + screen_->shown_names());
    paint_and_push();
}

void Application::sleep(int ms) {
    if (trace_.on()) trace_.action("sleep " + std::to_string(ms));
    backend_.sleep_ms(ms);
}

void Application::paint_and_push() {
    if (!screen_->has_marks()) return;
    const std::vector<Area>& areas = screen_->paint_marks(frame_);
    backend_.present(frame_, areas.data(), static_cast<int>(areas.size()));
}

void Application::show(TForm& form) {
    // A throwing FormShow is reported and the window still opens.
    guarded([&] { form.FormShow(); });
    backend_.show();
    if (backend_.factor() != 1) use_factor(backend_.factor());
    screen_->mark_all();
    paint_and_push();
    if (trace_.sink) {
        trace_.sink->begin_event(backend_.now_ms(), "start");
        trace_.sink->end_event();
    }
}

int Application::loop(TForm& form) {
    InputEvent event;
    // Each pass does one thing and then polls again, so input that arrives meanwhile goes ahead of
    // pending painting and ticks.
    for (;;) {
        while (queue_.size() < kQueueCapacity && backend_.poll(event)) queue_.push_back(event);
        if (queue_head_ < queue_.size()) {
            // Copied out because the clear below would destroy the entry before dispatch uses it.
            InputEvent next = queue_[queue_head_++];
            if (queue_head_ == queue_.size()) {
                queue_.clear();
                queue_head_ = 0;
            }
            dispatch(form, next);
        } else if (screen_->has_marks()) {
            paint_and_push();
        } else if (TimerBinding* due = due_timer()) {
            dispatch_tick(*due);
        } else {
            // With no timer enabled the deadline is -1 and only an event ends the wait. After a
            // timeout the next pass finds the due tick.
            switch (backend_.wait(event, next_tick_due())) {
                case Backend::Wait::Event: queue_.push_back(event); break;
                case Backend::Wait::Timeout: break;
                case Backend::Wait::End: return 0;
            }
        }
        // Checked after the handler has returned; events still queued are dropped. The trace event
        // was left open so that the exit falls inside it.
        if (quit_) {
            if (trace_.sink) {
                trace_.action("exit 0");
                trace_.sink->end_event();
            }
            return 0;
        }
    }
}

// The pointer goes into timer_handlers_, so it holds only until the next bind_timer.
Application::TimerBinding* Application::due_timer() {
    const int64_t now = backend_.now_ms();
    for (TimerBinding& b : timer_handlers_)
        if (b.timer->due(now)) return &b;
    return nullptr;
}

// Here -1 means no enabled timer. With timers due at 500 and 300 the result is 300.
int64_t Application::next_tick_due() const {
    int64_t next = -1;
    for (const TimerBinding& b : timer_handlers_)
        if (b.timer->Enabled() && (next < 0 || b.timer->next_due() < next)) next = b.timer->next_due();
    return next;
}

std::string Application::words_of(const InputEvent& e) const {
    if (e.words) return e.words;
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::Key: return "key " + std::to_string(e.vk);
        case K::KeyUp: return "keyup " + std::to_string(e.vk);
        case K::Press:
            return "press " + std::to_string(e.x) + " " + std::to_string(e.y) + " " + button_word(e.button) +
                   (e.double_click ? " 2" : "");
        case K::Release:
            return "release " + std::to_string(e.x) + " " + std::to_string(e.y) + " " + button_word(e.button);
        case K::Close: return "close";
        default: return {};
    }
}

void Application::dispatch(TForm& form, const InputEvent& event) {
    using K = InputEvent::Kind;
    // The window's own events return from this switch, before a trace event is opened.
    switch (event.kind) {
        case K::Motion: {
            int over = screen_->hit(event.x, event.y);
            bool hand = over >= 0 && screen_->kind(over) == ComponentKind::HotSpot;
            // The backend is called only when the cursor changes; the argument also records the
            // new state.
            if (hand != hand_cursor_) backend_.set_hand_cursor(hand_cursor_ = hand);
            return;  // mouse movement has no handler of the game
        }
        case K::Expose: screen_->mark_all(); return;
        case K::Rescale: use_factor(event.scale); return;
        default: break;
    }
    const bool tracing = trace_.sink != nullptr;
    if (tracing) trace_.sink->begin_event(backend_.now_ms(), words_of(event));
    switch (event.kind) {
        case K::Key:
            if (tracing) trace_.action("call FormKeyDown");
            guarded([&] { form.FormKeyDown(static_cast<uint16_t>(event.vk)); });
            break;
        case K::KeyUp:
            if (tracing) trace_.action("call FormKeyUp");
            guarded([&] { form.FormKeyUp(static_cast<uint16_t>(event.vk)); });
            break;
        case K::Press:
        case K::Release: deliver_mouse(event); break;
        case K::Close: quit_ = true; break;
        default: break;
    }
    if (tracing && !quit_) trace_.sink->end_event();
}

// A left press on Image3 released elsewhere still gives Image3 its up handler, but no click. Other
// buttons never capture: their press and release each go to whatever lies under the pointer.
void Application::deliver_mouse(const InputEvent& e) {
    if (e.kind == InputEvent::Kind::Press) {
        int target = screen_->hit(e.x, e.y);
        if (e.button == MouseButton::Left) {
            captured_ = target;
            click_armed_ = !e.double_click;
        }
        if (target >= 0) call(mouse_[static_cast<size_t>(target)].down);
        return;
    }
    int target;
    bool click = false;
    if (e.button == MouseButton::Left && captured_ >= 0) {
        target = captured_;
        // Tests the component's own area, not hit, so a sprite lying over it does not cancel the
        // click.
        click = click_armed_ && screen_->area(target).contains(e.x, e.y);
        captured_ = -1;
    } else {
        target = screen_->hit(e.x, e.y);
    }
    if (target < 0) return;
    if (click) call(mouse_[static_cast<size_t>(target)].click);
    call(mouse_[static_cast<size_t>(target)].up);
}

void Application::dispatch_tick(TimerBinding& binding) {
    const int64_t now = backend_.now_ms();
    // Taken before the handler runs, so whatever the handler does to the timer comes last and
    // stands.
    binding.timer->take(now);
    if (trace_.sink) trace_.sink->begin_event(now, "tick");
    call(binding.on_timer);
    if (trace_.sink && !quit_) trace_.sink->end_event();
}

void Application::call(const Handler& handler) {
    if (!handler.fn) return;
    if (trace_.on()) trace_.action("call " + handler.name);
    guarded(handler.fn);
}


}  // namespace kelda
