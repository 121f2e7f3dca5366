// A game in play on the bounded backend, and the situations that the
// benchmarks time: a tick with nothing to do, a step that moves all three
// foods, a catch, a key press. Each `set_up_*` puts the state and the sprites
// where the operation finds them in a real game and leaves no marks behind,
// so that the operation alone is measured.
#pragma once

#include "assets/embedded.h"
#include "main.h"
#include "ring_backend.h"
#include "toolkit/application.h"

#include <vector>

namespace kelda::bench {

struct GameFixture {
    GameFixture()
        : assets(embedded_assets()),
          layout(parse_window_description(assets.description())),
          backend(0),
          app(backend, assets),
          form(app) {
        app.show(form);
        const Area a = screen().area(screen().index_of("Image3"));  // a new game: the toss-in
        InputEvent e;
        e.kind = InputEvent::Kind::Press;
        e.x = a.x + a.w / 2;
        e.y = a.y + a.h / 2;
        backend.push(0, e);
        e.kind = InputEvent::Kind::Release;
        backend.push(0, e);
        backend.set_horizon(0);
        app.loop(form);
        settle();
    }

    SpriteScreen& screen() { return app.screen(); }
    // Paints whatever is marked, as the idle loop would.
    void settle() {
        if (screen().has_marks()) screen().paint_marks(app.frame());
    }

    Sprite* food(int column, int position) {  // position 1 (pan level) to 5 (top)
        Sprite* all[3][5] = {{&form.katleta1, &form.Katleta2, &form.katleta3, &form.katleta4, &form.katleta5},
                             {&form.sasiska1, &form.sasiska2, &form.sasiska3, &form.sasiska4, &form.sasiska5},
                             {&form.riba1, &form.riba2, &form.riba3, &form.riba4, &form.riba5}};
        return all[column - 1][position - 1];
    }
    // Puts a column's food at a phase, with its picture (phases 1 to 9).
    void place(int column, int phase) {
        static constexpr int kPosition[] = {0, 2, 2, 3, 4, 5, 4, 3, 2, 1};
        int32_t* phases[] = {&form.state.phase1, &form.state.phase2, &form.state.phase3};
        *phases[column - 1] = phase;
        for (int p = 1; p <= 5; ++p) food(column, p)->Hide();
        food(column, kPosition[phase])->Show();
    }
    void cook_at_1() {
        GameState& g = form.state;
        g.cook = 1;
        form.pov1.Show(), form.pov2.Hide(), form.pov3.Hide();
        form.hp1.Hide(), form.hp2.Show(), form.hp3.Hide(), form.hp4.Hide(), form.hp5.Hide(), form.hp6.Hide();
    }
    void common() {
        GameState& g = form.state;
        g.speed = 10;
        g.score = g.lastspeedup = 10;
        g.hold1 = g.hold2 = g.hold3 = 0;
        cook_at_1();
    }

    // The next tick is not a step: nothing moves.
    void set_up_idle_tick() {
        common();
        form.state.tick = 1;
        settle();
    }
    // The next tick is a step and all three foods rise one place.
    void set_up_step() {
        common();
        for (int c = 1; c <= 3; ++c) place(c, 3);
        form.state.tick = form.state.speed;
        settle();
    }
    // The next tick is a step and the cook catches the cutlet at pan level.
    void set_up_catch() {
        common();
        place(1, 9), place(2, 4), place(3, 6);
        form.state.tick = form.state.speed;
        settle();
    }
    // The dirty rectangles that a step of three foods leaves.
    std::vector<Area> step_marks() {
        set_up_step();
        form.Timer1Timer();
        std::vector<Area> marks = screen().paint_marks(app.frame());
        return marks;
    }

    // A key press through the event loop: handled, composed, pushed.
    void key_through_loop(int vk) {
        InputEvent e;
        e.kind = InputEvent::Kind::Key;
        e.vk = vk;
        backend.push(backend.now_ms(), e);
        backend.set_horizon(backend.now_ms());
        app.loop(form);
    }

    Assets assets;
    WindowDescription layout;
    RingBackend backend;
    Application app;
    TForm1 form;
};

}  // namespace kelda::bench
