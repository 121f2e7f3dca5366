/*
 * Runs a juggling game: three foods rise and fall in their own columns, and the player moves a
 * cook between them to toss each one up again. A timer tick sets the speed, makes the catch, marks
 * in the go flags which columns may advance, and calls move(), which advances phases, scores and
 * ends in down() for a dropped food. A key press takes the same catch and move() with the go flags
 * cleared, so it can catch a food but not advance one. Both new_() and down() begin a round
 * through start(), which brings phases, cook, sprites and timer into agreement.
 */
#include "main.h"

#include "toolkit/virtual_keys.h"

namespace {

namespace vk = kelda::vk;

constexpr int kSpeedUpInterval = 25;
// A food's phase counts up from the toss at 2, through the top at 5, to the last catchable place
// at 9; one more step makes it 10, a drop. A catch sets it back to 1.
constexpr int kCatchPhase = 9, kCaughtPhase = 1, kTossPhase = 2, kHoldPhase = 5, kDroppedPhase = 10;
// Speed is a tick count between steps, so a lower number is a faster game.
constexpr int kFrameMs = 200, kEatingMs = 500, kLastDrop = 6, kStartSpeed = 10;

// On every tick at one of these scores, speed takes the given value.
struct ExactSpeed {
    int score, speed;
};
// These overrule the regular speed-up on the same tick: after speed-ups at 25, 50, 75 and 100 the
// speed is 6, and the entry for 100 puts it back to 10.
constexpr ExactSpeed kExactSpeeds[] = {{100, 10}, {200, 10}, {300, 9}, {400, 9}, {500, 8},
                                       {600, 8},  {700, 7},  {800, 7}, {900, 6}, {1000, 6}};
// On every tick at one of these scores the misses are wiped.
constexpr int kWipeScores[] = {200, 500, 800, 1000};

// The food sprite hidden and shown when a food enters a phase, by flight position.
struct FlightChange {
    int hidden, shown;
};
// Sprites are numbered from 1, hence the -1 in move(). They run 2 to 5 on the way up and 4 to 1 on
// the way down; entries 0 and 1 only pad the index, as move() reads 2 to 9.
constexpr FlightChange kFlight[] = {
    /* 0 */ {0, 0}, /* 1 */ {0, 0}, /* 2 */ {1, 2}, /* 3 */ {2, 3}, /* 4 */ {3, 4},
    /* 5 */ {4, 5}, /* 6 */ {5, 4}, /* 7 */ {4, 3}, /* 8 */ {3, 2}, /* 9 */ {2, 1},
};

}  // namespace

// Each columns entry ties one column's fields in GameState, as member pointers, to its sprites, so
// the rules below are written once as g.*c.phase and the like.
TForm1::TForm1(kelda::Application& app)
    : TForm(app),
      Image1(sprite("Image1")), Image2(sprite("Image2")), Image3(sprite("Image3")), Image4(sprite("Image4")),
      Image5(sprite("Image5")), Image6(sprite("Image6")), Image7(sprite("Image7")), Image8(sprite("Image8")),
      Image9(sprite("Image9")), Image10(sprite("Image10")), Image11(sprite("Image11")), Image12(sprite("Image12")),
      Image13(sprite("Image13")),
      Label1(sprite("Label1")), Label2(sprite("Label2")), Label3(sprite("Label3")), Label4(sprite("Label4")),
      pov1(sprite("pov1")), pov2(sprite("pov2")), pov3(sprite("pov3")),
      hp1(sprite("hp1")), hp2(sprite("hp2")), hp3(sprite("hp3")), hp4(sprite("hp4")), hp5(sprite("hp5")),
      hp6(sprite("hp6")),
      katleta1(sprite("katleta1")), Katleta2(sprite("Katleta2")), katleta3(sprite("katleta3")),
      katleta4(sprite("katleta4")), katleta5(sprite("katleta5")),
      sasiska1(sprite("sasiska1")), sasiska2(sprite("sasiska2")), sasiska3(sprite("sasiska3")),
      sasiska4(sprite("sasiska4")), sasiska5(sprite("sasiska5")),
      riba1(sprite("riba1")), riba2(sprite("riba2")), riba3(sprite("riba3")), riba4(sprite("riba4")),
      riba5(sprite("riba5")),
      mouse1(sprite("mouse1")), mouse2(sprite("mouse2")), mouse3(sprite("mouse3")), mouse4(sprite("mouse4")),
      bigmouse(sprite("bigmouse")),
      down1(sprite("down1")), down2(sprite("down2")), down3(sprite("down3")),
      Timer1(timer("Timer1")), MediaPlayer1(player("MediaPlayer1")), MediaPlayer2(player("MediaPlayer2")),
      columns{
          {1, &GameState::phase1, &GameState::go1, &GameState::hold1, 1, 20,
           {&katleta1, &Katleta2, &katleta3, &katleta4, &katleta5}, &hp1, &hp2, &pov1, &mouse2, &down1},
          {2, &GameState::phase2, &GameState::go2, &GameState::hold2, 2, 30,
           {&sasiska1, &sasiska2, &sasiska3, &sasiska4, &sasiska5}, &hp3, &hp4, &pov2, &mouse3, &down2},
          {3, &GameState::phase3, &GameState::go3, &GameState::hold3, 3, 40,
           {&riba1, &riba2, &riba3, &riba4, &riba5}, &hp5, &hp6, &pov3, &mouse4, &down3},
      } {
    struct HotSpot {
        const char* name;
        void (TForm1::*down)();
        void (TForm1::*up)();
        void (TForm1::*click)();
    };
    static constexpr HotSpot hot_spots[] = {
        {"Image3", &TForm1::Image3MouseDown, &TForm1::Image3MouseUp, &TForm1::Image3Click},
        {"Image5", &TForm1::Image5MouseDown, &TForm1::Image5MouseUp, &TForm1::Image5Click},
        {"Image7", &TForm1::Image7MouseDown, &TForm1::Image7MouseUp, &TForm1::Image7Click},
        {"Image13", &TForm1::Image13MouseDown, &TForm1::Image13MouseUp, &TForm1::Image13Click},
        {"Image9", &TForm1::Image9MouseDown, &TForm1::Image9MouseUp, nullptr},
        {"Image11", &TForm1::Image11MouseDown, &TForm1::Image11MouseUp, nullptr},
    };
    for (const HotSpot& h : hot_spots) {
        // The method pointer is copied into each lambda because h ends with the loop, long before
        // a handler runs. A null click becomes an empty std::function.
        bind_mouse(h.name, [this, f = h.down] { (this->*f)(); }, [this, f = h.up] { (this->*f)(); },
                   h.click ? std::function<void()>([this, f = h.click] { (this->*f)(); }) : nullptr);
    }
    bind_timer(Timer1, [this] { Timer1Timer(); });
}

void TForm1::play_cue(kelda::MediaPlayer& player) {
    if (state.sound) player.Play();
}

void TForm1::FormShow() {
    state.playing = false;
    state.sound = true;
}

void TForm1::Timer1Timer() {
    GameState& g = state;
    // down() hides this sprite during a drop; the next tick brings it back.
    if (!mouse1.Visible()) mouse1.Show();

    if (g.score >= g.lastspeedup + kSpeedUpInterval) {
        // The next speed-up counts from the score reached, not from a multiple of 25: one taken at
        // 26 makes the next due at 51.
        g.lastspeedup = g.score;
        g.speed -= 1;
    }
    // A tick subtracts at most one, so testing for 0 is enough to keep the speed at 1 or more.
    if (g.speed == 0) g.speed = 1;
    for (const ExactSpeed& e : kExactSpeeds)
        if (g.score == e.score) g.speed = e.speed;

    // Must come before the catch and the step, which set these flags again for this tick's move().
    g.go1 = g.go2 = g.go3 = false;

    for (int wipe : kWipeScores) {
        if (g.score != wipe) continue;
        // Cleared together with drops, since half is true exactly after an odd number of drops.
        g.half = false;
        bigmouse.Hide();
        g.drops = 0;
        Label2.Hide();
        Label3.Hide();
        Label4.Hide();
    }

    catch_at_cook(true);

    g.tick += 1;
    if (g.tick >= g.speed) {  // a step
        for (Column& c : columns) g.*c.hold += c.hold_step;
        g.go1 = g.go2 = g.go3 = true;
        for (Column& c : columns) {
            // A hold count that passes its threshold elsewhere in the flight keeps growing and
            // takes effect when the food next reaches the top.
            if (g.*c.hold >= c.hold_threshold && g.*c.phase == kHoldPhase) {
                g.*c.go = false;  // holds at the top for this step
                g.*c.hold = 0;
            }
        }
        // Restarting at 1 makes speed 10 step every nine ticks; speeds 2 and 1 both step on every
        // tick.
        g.tick = 1;
    }
    // Called on ticks without a step too, so that a food just caught is tossed at once.
    move();
}

void TForm1::move() {
    GameState& g = state;
    for (Column& c : columns) {
        if (!(g.*c.go)) continue;
        const int phase = g.*c.phase += 1;
        if (phase == kTossPhase) g.score += 1;
        g.scoretext = std::to_string(g.score);
        Label1.SetCaption(g.scoretext);
        play_cue(phase == kTossPhase ? MediaPlayer2 : MediaPlayer1);
        // Phase 10 changes no sprite here: the food stays at its lowest place until down() hides
        // it.
        if (phase >= 2 && phase <= 9) {
            c.food[kFlight[phase].hidden - 1]->Hide();
            c.food[kFlight[phase].shown - 1]->Show();
        }
    }
    pose_pan();
    down();
}

void TForm1::down() {
    GameState& g = state;
    if (g.phase3 == kDroppedPhase || g.phase2 == kDroppedPhase || g.phase1 == kDroppedPhase) g.dropping = true;
    if (!g.dropping) return;

    mouse2.Hide();
    mouse3.Hide();
    mouse4.Hide();
    for (Column& c : columns) {
        if (g.*c.phase != kDroppedPhase) continue;
        c.eating->Show();
        c.food[0]->Hide();
        c.fallen->Show();
    }
    g.half = !g.half;
    // Counts once per call, even when two foods drop together.
    g.drops += 1;
    mouse1.Hide();
    Repaint();
    Sleep(kEatingMs);

    mouse2.Hide();
    mouse3.Hide();
    mouse4.Hide();
    down1.Hide();
    down2.Hide();
    down3.Hide();
    g.dropping = false;
    if (g.half)
        bigmouse.Show();
    else
        bigmouse.Hide();
    // Drops 2, 4 and 6 show one, two and three marks; the sixth also ends the game.
    if (g.drops % 2 == 0) {  // a miss mark at every second drop, shown from the left
        kelda::Sprite* marks[] = {&Label2, &Label3, &Label4};
        for (int i = 0; i < g.drops / 2 && i < 3; ++i) marks[i]->Show();
    }
    if (g.drops < kLastDrop) {
        start();
    } else {  // game over
        // The phases stay at 10 after the last drop. With playing false, FormKeyDown() does not
        // reach move(), which would count that drop again.
        g.playing = false;
        Timer1.SetEnabled(false);
    }
    g.hold1 = g.hold2 = g.hold3 = 0;
}

// Begins a round after a new game or a drop. It leaves score, speed and drops alone, so they carry
// on after a drop, and it blocks for two frames of 200 ms.
void TForm1::start() {
    GameState& g = state;
    Image2.Hide();
    for (Column& c : columns)
        for (kelda::Sprite* food : c.food) food->Hide();

    // Frame 1: the foods lie in the lowered pans.
    for (Column& c : columns) c.figure->Show();
    for (Column& c : columns) c.lowered->Show();
    for (Column& c : columns) c.food[0]->Show();
    Repaint();
    Sleep(kFrameMs);

    // Frame 2: the pans flip up and the foods fly out.
    for (Column& c : columns) c.lowered->Hide();
    for (Column& c : columns) c.raised->Show();
    for (Column& c : columns) c.food[0]->Hide();
    play_cue(MediaPlayer2);
    for (Column& c : columns) c.food[1]->Show();
    Repaint();
    Sleep(kFrameMs);

    // The opening showed all three columns at work; hiding these leaves only the first, to match
    // cook = 1.
    pov2.Hide();
    pov3.Hide();
    hp3.Hide();
    hp5.Hide();
    g.cook = 1;
    Timer1.SetEnabled(true);
    // The second food sprite is already showing, as phase 2 requires, so the next step goes on to
    // the third. These opening tosses score nothing.
    g.phase1 = g.phase2 = g.phase3 = kTossPhase;
    g.playing = true;
}

void TForm1::new_() {
    GameState& g = state;
    Label2.Hide();
    Label3.Hide();
    Label4.Hide();
    g.paused = false;
    g.drops = 0;
    bigmouse.Hide();
    g.half = false;
    g.speed = kStartSpeed;
    start();
    g.hold1 = g.hold2 = g.hold3 = 0;
    g.score = 0;
    g.lastspeedup = 0;
}

// Any key during a running game redraws the cook and tries a catch; S and P work at any time.
void TForm1::FormKeyDown(uint16_t key) {
    GameState& g = state;
    if (g.playing && !g.paused) {
        if (key == vk::kRight && g.cook < 3) {
            g.cook += 1;
            Image8.Show();
        } else if (key == vk::kLeft && g.cook > 1) {
            g.cook -= 1;
            Image10.Show();
        }
        for (Column& c : columns) {
            c.raised->Hide();
            c.lowered->Hide();
        }
        for (Column& c : columns)
            if (c.number == g.cook) c.figure->Show();
        for (Column& c : columns)
            if (c.number != g.cook) c.figure->Hide();
        pose_pan();  // both pans were just hidden: only the Show acts
        // With no column free to go, the move() below advances nothing and only settles the pan
        // after the catch.
        g.go1 = g.go2 = g.go3 = false;
        catch_at_cook(false);
        move();
    }
    if (key == vk::kS) flip_sound();
    if (key == vk::kP) pause_toggle();
}

// The catch: the food of the cook's column, falling at kCatchPhase, goes back
// to kCaughtPhase. At a tick the pan flips up with it and this tick's move
// tosses it on; at a key press it waits at phase 1 for the next step.
void TForm1::catch_at_cook(bool at_tick) {
    GameState& g = state;
    for (int n = 3; n >= 1; --n) {
        Column& c = column(n);
        if (g.cook != n || g.*c.phase != kCatchPhase) continue;
        g.*c.phase = kCaughtPhase;
        if (at_tick) {
            c.lowered->Hide();
            c.raised->Show();
        }
        c.food[0]->Hide();
        c.food[1]->Show();
        // Lets this column move between steps: phase 1 becomes 2 in the same tick, which scores
        // the point.
        if (at_tick) g.*c.go = true;
    }
}

// The pose of the cook's pan: raised while the food of the cook's column has
// just been tossed (kTossPhase), lowered otherwise.
void TForm1::pose_pan() {
    GameState& g = state;
    if (g.cook < 1 || g.cook > 3) return;
    Column& c = column(g.cook);
    const bool raised = g.*c.phase == kTossPhase;
    (raised ? c.lowered : c.raised)->Hide();
    (raised ? c.raised : c.lowered)->Show();
}

// Release of any key hides both sprites, whichever arrow showed them.
void TForm1::FormKeyUp(uint16_t) {
    Image8.Hide();
    Image10.Hide();
}

// Goes by whether the timer runs, not by `paused`.
void TForm1::pause_toggle() {
    GameState& g = state;
    if (g.playing && !Timer1.Enabled()) {
        Timer1.SetEnabled(true);
        g.paused = false;
    } else {  // a running game pauses; with no game, the timer stays off
        Timer1.SetEnabled(false);
        // Without a game this still sets paused; new_() clears it, or the arrow keys would be
        // ignored in the new game.
        g.paused = true;
    }
}

void TForm1::flip_sound() { state.sound = !state.sound; }

// Pressing only shows a sprite and releasing hides it; the action itself waits for the click.
void TForm1::Image3MouseDown() { Image2.Show(); }
void TForm1::Image3MouseUp() { Image2.Hide(); }
void TForm1::Image3Click() { new_(); }
void TForm1::Image5MouseDown() { Image6.Show(); }
void TForm1::Image5MouseUp() { Image6.Hide(); }
void TForm1::Image5Click() { pause_toggle(); }
void TForm1::Image7MouseDown() { Image4.Show(); }
void TForm1::Image7MouseUp() { Image4.Hide(); }
void TForm1::Image7Click() { Close(); }
void TForm1::Image13MouseDown() { Image12.Show(); }
void TForm1::Image13MouseUp() { Image12.Hide(); }
void TForm1::Image13Click() { flip_sound(); }
// These share their sprites with the arrow keys and leave the cook where he is.
void TForm1::Image9MouseDown() { Image8.Show(); }
void TForm1::Image9MouseUp() { Image8.Hide(); }
void TForm1::Image11MouseDown() { Image10.Show(); }
void TForm1::Image11MouseUp() { Image10.Hide(); }
