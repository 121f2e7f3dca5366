// The browser platform: the game in a page. The frame is drawn on the page's
// canvas in present(); the page's keys, mouse presses and touches come in as
// the loop's events; wait() and the blocking pause hand the thread back to
// the browser (Asyncify) so that it goes on queuing input; the cues are the
// wave files fetched from beside the page and played with the browser's
// audio; messages are boxes over the picture. Created by the web entry,
// src/web/kelda_web.cpp. The page side, where every browser type stays, is
// web_backend.js.
//
// Controls. The case's buttons are the page's too (web_backend.js): GAME,
// PAUSE, SOUND and EXIT are buttons of the page laid over the picture, which
// the keyboard and assistive technology press; a press of one is a left
// press and release at its hot spot's centre, as a pointer's click there.
// Touch. A touch is a left press where it begins and a left release where it
// ends; a touch on or near a control (its target, at least 44 x 44 CSS
// pixels where its neighbours leave room) is a touch at its hot spot, and
// one on a big red button also holds that button's arrow key until it ends.
// EXIT takes a second tap to close.
// The live region. Before each wait the entry's watch is called, and what it
// announces the page's live region says once.
// A hidden page holds the game as a minimised window does (UnseenHold): no
// tick and no pause goes on, the hidden time counts for nothing, the page
// suspends the sound and reads no pad.
#pragma once

#include "toolkit/backend.h"
#include "toolkit/clicks.h"
#include "toolkit/cues.h"
#include "toolkit/new_game_key.h"
#include "web/game_news.h"
#include "toolkit/pad_mapping.h"
#include "toolkit/unseen_hold.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace kelda {

// The page says that the game could not start, naming the fault, instead of
// showing the game; with Start again when a retry may help.
void web_fail_start(const std::string& caption, const std::string& text, bool retry_may_help);

class WebBackend : public Backend, public Cues {
public:
    struct Control {
        Area hot_spot;        // client pixels
        Area look;            // the button as it is drawn pressed
        int vk;               // the key that a touch on it also holds; 0: none
        const char* page_id;  // its button in the page; "": none
    };
    // Lays out the page for a width x height picture at the largest whole
    // factor that fits, and starts listening to its input.
    WebBackend(int width, int height, const std::vector<Control>& controls);
    ~WebBackend() override;
    // The backend of the game in the page, which the page's calls reach
    // (kelda_web_pad); nullptr before it is made.
    static WebBackend* running();

    int64_t now_ms() override;
    bool poll(InputEvent& event) override;
    Wait wait(InputEvent& event, int64_t deadline_ms) override;
    void sleep_ms(int ms) override;
    void present(const Frame& frame, const Area* areas, int count) override;
    void show() override;
    int factor() const override;
    void set_hand_cursor(bool hand) override;
    void show_message(const std::string& title, const std::string& text) override;
    Cues* cues() override { return this; }

    // Cues: the file fetched from beside the page (the directories do not
    // matter there), and decoded; a missing file or one that is not a
    // playable wave throws StartupError naming it.
    int open(const std::vector<std::string>& directories, const std::string& file) override;
    void play(int voice) override;

    // Where a pad's Start and the F2 key press and release the mouse (1:1
    // client pixels): the new-game button's centre.
    void set_new_game_point(int x, int y);
    // A pad's control as the page read it (kelda_web_pad in web_backend.cpp),
    // queued as the keys and presses that the desktop's mapping makes of it.
    void pad(int pad, int what, int code, int value);

    // The loop has ended: the page says that Kelda has been closed.
    void closed();
    // Called each time before the loop waits, once it has handled what came.
    void before_wait(std::function<void()> watch) { before_wait_ = std::move(watch); }
    // The page's live region tells the news.
    void announce(const NewsItems& news);
    // The start failed on a cue: fetching it again may mend it (a file that
    // was missing, or cut short, while the site was being updated).
    bool retry_may_help() const { return cue_failed_; }
    // A file that the page fetched from beside it on the way to a new factor
    // (a picture set drawn for it), by its name under assets/; empty when
    // there is none.
    std::string_view fetched_file(const std::string& name);

private:
    ClickCounter clicks_;
    NewGameKey new_game_key_;
    std::map<int, PadMapping> pads_;  // by the page's gamepad index
    std::vector<InputEvent> pad_out_;  // what a pad's control stands for
    int start_x_ = -1, start_y_ = -1;  // where Start clicks: the new-game button's centre
    std::map<std::string, std::string> fetched_;
    std::vector<uint32_t> rgba_;  // an area on its way to the canvas
    std::function<void()> before_wait_;
    bool cue_failed_ = false;
    UnseenHold unseen_;  // the game's time while the page is hidden

    // Takes the changes of the page's visibility that have come (in order).
    // (Kept out of line: the wait and the pause that call it are resumable,
    // and code inlined there grows with what makes them so.)
    [[gnu::noinline]] void take_sightings();
};

}  // namespace kelda
