// The application: builds the window from its description, owns every member
// (screen, players, timer) and runs the one event loop, the same loop for the
// real window and for the headless runs. The entry creates it, then the form,
// then calls run(); TForm's services land here.
//
// The loop, one event at a time: key and mouse events in the order they came,
// then painting of marked areas, then at most one tick (ticks that fell due
// meanwhile merge into it). A left press keeps the mouse for its component
// until the left release; a click is a left press and release inside the same
// component (not the second press of a double click), delivered before the
// release. An exception in a handler ends that handler only.
#pragma once

#include "toolkit/assets.h"
#include "toolkit/backend.h"
#include "toolkit/player.h"
#include "toolkit/sprite_screen.h"
#include "toolkit/timer.h"
#include "toolkit/trace.h"
#include "toolkit/window_description.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kelda {

class GlyphSheet;
class TForm;

struct Assets {
    // The bytes of an asset by its name under assets/ (see assets.h for the
    // names); empty when there is none. The game's own: embedded_assets()
    // (assets/embedded.h).
    std::function<std::string_view(const std::string& name)> file;
    std::string_view description() const { return file(kDescriptionAsset); }
};

class Application {
public:
    Application(Backend& backend, const Assets& assets);
    ~Application();

    // Finishes loading: each player opens its file, in the description's order.
    void open_players(const std::vector<std::string>& directories);
    // Shows the window (FormShow first) and runs the loop until the quit request
    // or, headless, until the script has nothing more. Returns the exit code.
    int run(TForm& form) {
        show(form);
        return loop(form);
    }
    // The two halves of run(), for tests that look in between.
    void show(TForm& form);
    int loop(TForm& form);

    void set_tracer(Tracer* tracer) { trace_.sink = tracer; }
    SpriteScreen& screen() { return *screen_; }
    // The window as composed so far, at the screen's scale.
    const Frame& frame() const { return frame_; }
    Frame& frame() { return frame_; }
    // The whole window composed afresh into the frame, without a push.
    const Frame& compose() {
        screen_->mark_all();
        screen_->paint_marks(frame_);
        return frame_;
    }
    // Composes from now on for `factor` window pixels per picture pixel: with
    // the largest picture set whose scale divides it (the backend enlarges
    // the rest), falling back to a smaller one that loads; a set that is at
    // hand but does not load is named on stderr, once, and not tried again.
    // Marks everything. Returns the scale of the set in use.
    int use_factor(int factor);
    TTimer& timer(std::string_view name);
    MediaPlayer& player(std::string_view name);

    // Services of the form.
    void repaint_now();
    void sleep(int ms);
    void request_close() { quit_ = true; }
    void bind_mouse(std::string_view component, std::function<void()> down, std::function<void()> up,
                    std::function<void()> click);
    void bind_timer(TTimer& timer, std::function<void()> on_timer);

private:
    struct Handler {
        std::string name;
        std::function<void()> fn;
    };
    struct MouseHandlers {
        Handler down, up, click;
    };
    struct TimerBinding {
        TTimer* timer;
        Handler on_timer;
    };

    void dispatch(TForm& form, const InputEvent& event);
    void dispatch_tick(TimerBinding& binding);
    void deliver_mouse(const InputEvent& event);
    void call(const Handler& handler);
    template <class Body>
    void guarded(const Body& body);
    void paint_and_push();
    TimerBinding* due_timer();
    int64_t next_tick_due() const;
    std::string words_of(const InputEvent& event) const;

    // The glyph sheet of the set drawn at `scale`, loaded when first wanted;
    // nullptr when that set has none here, DescriptionError when it does not decode.
    const GlyphSheet* glyphs(int scale);

    Backend& backend_;
    Assets assets_;
    WindowDescription description_;
    SpriteScreen::PictureSource pictures_;  // an asset's bytes by its name, from assets_
    std::vector<std::unique_ptr<GlyphSheet>> glyphs_;  // by scale; loaded when first wanted
    std::unique_ptr<SpriteScreen> screen_;
    Frame frame_;
    std::vector<std::unique_ptr<MediaPlayer>> players_;
    std::vector<std::unique_ptr<TTimer>> timers_;
    std::vector<MouseHandlers> mouse_;  // by component index
    std::vector<TimerBinding> timer_handlers_;
    std::vector<InputEvent> queue_;
    size_t queue_head_ = 0;
    TraceHook trace_;
    int captured_ = -1;        // component that keeps the mouse after a left press
    bool click_armed_ = false;
    bool quit_ = false;
    bool hand_cursor_ = false;
    unsigned unusable_sets_ = 0;  // bit s: the set drawn at s times failed to load
};

}  // namespace kelda
