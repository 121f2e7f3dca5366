// The game's invariants, checked between events: whatever the player does, the
// state and the sprites on screen must agree with these after every event the
// loop hands to the game. Used by the play fuzz target and the soak test, which
// set an InvariantWatch as the application's tracer: its end_event runs after
// each dispatched key, mouse and tick event.
#pragma once

#include "main.h"
#include "toolkit/application.h"

#include <array>
#include <cstdint>
#include <string>

namespace kelda::checks {

// Brackets each dispatched event: the begin hook notes what the check needs from before the
// handler, and the end hook compares the resulting state with the visible sprites. The first
// failure is kept and stops further checking, while events are still counted. Some rules wait for
// flags that latch once a tick or a game in play has been seen, so one watch serves one run. A
// subclass that overrides the hooks must call these versions first.
class InvariantWatch : public Tracer {
public:
    InvariantWatch(TForm1& form, Application& app) : form_(form), app_(app) {}

    void begin_event(int64_t, const std::string& words) override {
        is_tick_ = words == "tick";
        // Taken before the handler runs, since the handler may change the counter and the check
        // needs the old value.
        tick_before_ = form_.state.tick;
    }
    void action(const std::string&) override {}
    void end_event() override {
        ++events_;
        if (failure_.empty()) failure_ = check();
    }

    // Checks the state as it stands; empty when every invariant holds.
    std::string check() {
        const GameState& g = form_.state;
        if (g.playing) started_ = true;
        if (is_tick_) ticked_ = true;
        // With speed 5, a tick that finds the counter at 4 is a step (4 + 1 >= 5), one that finds
        // it at 2 is not. The speed is the one left after the event.
        const bool step = is_tick_ && tick_before_ + 1 >= g.speed;
        // Cleared here so that a direct call of check() between events is not taken for another
        // tick.
        is_tick_ = false;

        if (g.dropping) return fail("dropping is still true between events");
        if (g.drops < 0 || g.drops > 6) return fail("drops out of 0..6");
        if (g.drops == 6 && (g.playing || form_.Timer1.Enabled()))
            return fail("six drops, yet the game goes on");
        if (ticked_ && g.speed < 1) return fail("speed below 1 after the first tick");
        if (form_.bigmouse.Visible() != g.half) return fail("bigmouse shown is not half");

        kelda::Sprite* marks[] = {&form_.Label2, &form_.Label3, &form_.Label4};
        // Integer division: 3 drops show only Label2, 5 show Label2 and Label3, 6 show all three.
        for (int i = 0; i < 3; ++i)
            if (marks[i]->Visible() != (i < g.drops / 2)) return fail("the miss marks shown are not drops / 2, from the left");

        for (int n = 1; n <= 3; ++n) {
            int shown = 0;
            for (kelda::Sprite* food : foods(n)) shown += food->Visible();
            // None shown is fine; only a second picture in the column breaks the rule.
            if (shown > 1) return fail("more than one food picture in column " + std::to_string(n));
        }

        // Cook and phases are held to their ranges only once play has been seen; the flag stays
        // set, so they are still checked after the game ends.
        if (!started_) return {};
        if (g.cook < 1 || g.cook > 3) return fail("cook out of 1..3");
        const int32_t phases[] = {g.phase1, g.phase2, g.phase3};
        for (int32_t p : phases) {
            if (p < 1 || p > 10) return fail("a phase out of 1..10");
            // Phase 1 is legal between steps, so it fails only after a tick that was a step.
            if (p == 1 && step) return fail("a food at phase 1 outlived a step");
        }

        kelda::Sprite* cooks[] = {&form_.pov1, &form_.pov2, &form_.pov3};
        for (int n = 1; n <= 3; ++n)
            if (cooks[n - 1]->Visible() != (n == g.cook)) return fail("the cook figure shown is not the cook's alone");

        kelda::Sprite* pans[] = {&form_.hp1, &form_.hp2, &form_.hp3, &form_.hp4, &form_.hp5, &form_.hp6};
        int pans_shown = 0;
        for (kelda::Sprite* pan : pans) pans_shown += pan->Visible();
        if (pans_shown > 1) return fail("more than one pan shown");
        // Each column owns two neighbouring pans: column 2 has indexes 2 and 3, hp3 and hp4.
        for (int n = 1; n <= 3; ++n)
            if (n != g.cook && (pans[2 * n - 2]->Visible() || pans[2 * n - 1]->Visible()))
                return fail("a pan shown at a column where the cook is not");
        return {};
    }

    const std::string& failure() const { return failure_; }
    uint64_t events() const { return events_; }

private:
    // The result is never empty, which is what lets an empty string mean success.
    std::string fail(const std::string& what) const {
        const GameState& g = form_.state;
        return what + " (phase=" + std::to_string(g.phase1) + "," + std::to_string(g.phase2) + "," +
               std::to_string(g.phase3) + " cook=" + std::to_string(g.cook) + " drops=" + std::to_string(g.drops) +
               " speed=" + std::to_string(g.speed) + " tick=" + std::to_string(g.tick) +
               " playing=" + std::to_string(g.playing) + " half=" + std::to_string(g.half) +
               " timer=" + std::to_string(form_.Timer1.Enabled()) + " shown=" + app_.screen().shown_names() + ")";
    }
    std::array<kelda::Sprite*, 5> foods(int n) const {
        TForm1& t = form_;
        if (n == 1) return {&t.katleta1, &t.Katleta2, &t.katleta3, &t.katleta4, &t.katleta5};
        if (n == 2) return {&t.sasiska1, &t.sasiska2, &t.sasiska3, &t.sasiska4, &t.sasiska5};
        return {&t.riba1, &t.riba2, &t.riba3, &t.riba4, &t.riba5};
    }

    TForm1& form_;
    Application& app_;
    std::string failure_;
    uint64_t events_ = 0;
    int32_t tick_before_ = 0;
    bool is_tick_ = false;
    bool ticked_ = false;
    bool started_ = false;
};

}  // namespace kelda::checks
