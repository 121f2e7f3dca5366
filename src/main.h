// The game: the window class TForm1 with its components, its event handlers,
// the game state, and the game's own operations move, down, new_ and start.
// Pure rules: the toolkit delivers the events and draws the sprites.
#pragma once

#include "toolkit/form.h"

#include <cstdint>
#include <string>

namespace kelda {
class Application;
}

// Every variable of the game, in one flat record.
struct GameState {
    int32_t phase1 = 0, phase2 = 0, phase3 = 0;  // flight phase of each column's food, 1..10 (0 before the first game)
    int32_t score = 0;
    int32_t lastspeedup = 0;  // the score at the last 25-point speed-up
    int32_t speed = 0;        // step divisor: a step comes when tick reaches it
    int32_t cook = 0;         // the cook's column, 1..3
    int32_t tick = 0;         // ticks within the current step
    int32_t hold1 = 0, hold2 = 0, hold3 = 0;  // hold-at-top counters
    int32_t drops = 0;        // two drops make one miss mark
    bool sound = false;
    bool playing = false;
    bool go1 = false, go2 = false, go3 = false;  // advance flags for the next move
    bool dropping = false;
    bool half = false;  // an odd drop: bigmouse shows
    bool paused = false;
    std::string scoretext;  // what move last wrote into Label1
};

class TForm1 : public kelda::TForm {
public:
    explicit TForm1(kelda::Application& app);

    GameState state;

    // The window's components, by their names in the window description:
    //   Image1 the case; pov1-pov3 the cook in columns 1-3, hp1/hp2, hp3/hp4
    //   and hp5/hp6 his pan raised / lowered in each;
    //   katleta1-5, sasiska1-5, riba1-5 the cutlet, the sausage and the fish
    //   of columns 1-3 at flight positions 1 (pan level) to 5 (top), down1-3
    //   each on the floor; mouse1 the mouse waiting, mouse2-4 the mouse
    //   eating at columns 1-3, bigmouse the big mouse of an odd drop;
    //   Label1 the score, Label2-4 the miss marks;
    //   hot-spots Image3 GAME, Image7 EXIT, Image5 PAUSE, Image13 SOUND, with
    //   Image2, Image4, Image6, Image12 their pressed looks; Image9 and
    //   Image11 the right and left red buttons, Image8 and Image10 theirs;
    //   Timer1 the tick; MediaPlayer1 the step cue, MediaPlayer2 the toss cue.
    kelda::Sprite &Image1, &Image2, &Image3, &Image4, &Image5, &Image6, &Image7, &Image8, &Image9, &Image10,
        &Image11, &Image12, &Image13;
    kelda::Sprite &Label1, &Label2, &Label3, &Label4;
    kelda::Sprite &pov1, &pov2, &pov3;
    kelda::Sprite &hp1, &hp2, &hp3, &hp4, &hp5, &hp6;
    kelda::Sprite &katleta1, &Katleta2, &katleta3, &katleta4, &katleta5;
    kelda::Sprite &sasiska1, &sasiska2, &sasiska3, &sasiska4, &sasiska5;
    kelda::Sprite &riba1, &riba2, &riba3, &riba4, &riba5;
    kelda::Sprite &mouse1, &mouse2, &mouse3, &mouse4, &bigmouse;
    kelda::Sprite &down1, &down2, &down3;
    kelda::TTimer& Timer1;
    kelda::MediaPlayer &MediaPlayer1, &MediaPlayer2;

    // Events.
    void FormShow() override;
    void FormKeyDown(uint16_t key) override;
    void FormKeyUp(uint16_t key) override;
    void Timer1Timer();
    void Image3MouseDown();
    void Image3MouseUp();
    void Image3Click();
    void Image5MouseDown();
    void Image5MouseUp();
    void Image5Click();
    void Image7MouseDown();
    void Image7MouseUp();
    void Image7Click();
    void Image13MouseDown();
    void Image13MouseUp();
    void Image13Click();
    void Image9MouseDown();
    void Image9MouseUp();
    void Image11MouseDown();
    void Image11MouseUp();

    // The game's operations.
    void move();
    void down();
    void new_();
    void start();

private:
    // One column's fields and sprites: every per-column rule runs over these.
    struct Column {
        int number;
        int32_t GameState::*phase;
        bool GameState::*go;
        int32_t GameState::*hold;
        int hold_step, hold_threshold;
        kelda::Sprite* food[5];  // flight positions 1 (pan level) to 5 (top)
        kelda::Sprite *raised, *lowered, *figure, *eating, *fallen;
    };
    Column columns[3];

    Column& column(int number) { return columns[number - 1]; }
    void catch_at_cook(bool at_tick);
    void pose_pan();
    void pause_toggle();
    void flip_sound();
    void play_cue(kelda::MediaPlayer& player);
};
