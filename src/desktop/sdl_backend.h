// The real platform: one borderless SDL window centred on the primary screen,
// composed in software and pushed with one surface update per repaint, its
// input turned into the loop's events, and the cue mixer on SDL's audio
// device, opened only after the first frame is on screen. Created by the entry.
//
// Scaling. The loop composes the frame at the scale of the picture set that
// suits the factor (the largest set whose scale divides it); each repaint
// enlarges only its changed rectangles by the rest of the factor,
// nearest-neighbour, straight into the window surface when that is laid out
// as the frame is (0x00RRGGBB in 32 bits), else into a staging surface of the
// frame's own format that is then blitted, converting, to the window
// surface; and pushes them in one update. The factor starts at choose_scale() of the primary
// screen's usable area and the desktop's own scale setting (GDK_SCALE,
// QT_SCALE_FACTOR, else the X resource Xft.dpi / 96); Ctrl+Plus and
// Ctrl+Minus step it while the game runs, up to what fits on the window's
// monitor. Those two keys stay here and never reach the game. At each step
// the window keeps its centre (a centred window stays centred), moved only
// as far as keeps it on the monitor it is on (monitor_area.h), and it is never
// resizable; mouse positions are divided back to 1:1 pixels. The factor that
// the player chose with the keys is kept for the next start
// (window_size_memory.h), which begins at it when it fits. A drag on the
// case's bare plastic moves the window (SDL's hit test: the window manager on
// X, the system on Windows moves it); presses on the controls and the play
// field stay the game's. On Windows a
// window moved onto a monitor of another DPI takes the factor it would start
// at there, as the keys give it one, and is centred on that monitor; that
// monitor is the window's screen from then on (elsewhere it is always the
// primary one).
//
// Full screen. F11 and Alt+Enter switch to SDL's desktop full screen and back
// (window_keys.h): the frame is enlarged there by the largest whole factor
// that fits the screen, centred on black, and mouse positions are mapped back
// through the same offset and factor; back in the window, the window has its
// scale again and is centred. These keys, too, never reach the game, and the
// scale keys do nothing in full screen. A window that another program
// resizes shows the picture the same way: at the largest whole factor that
// fits, centred on black.
//
// Gamepads (sdl_gamepad.h) are brought up with the sound, after the first
// frame; their controls come out of poll() and wait() as the key and mouse
// events that they stand for (pad_mapping.h).
//
// The video driver is SDL's own choice: on a Wayland desktop that is XWayland,
// where all of this holds. Under a native Wayland session (SDL_VIDEODRIVER=
// wayland) the compositor places windows, so the window is not centred, and
// the usable area is in the compositor's logical pixels.
#pragma once

#include "toolkit/backend.h"
#include "toolkit/new_game_key.h"
#include "desktop/mixer.h"
#include "desktop/mixer_cues.h"
#include "desktop/window_keys.h"
#include "toolkit/placement.h"
#include "toolkit/unseen_hold.h"

#include <SDL_rect.h>
#include <SDL_surface.h>
#include <SDL_video.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;
struct SDL_KeyboardEvent;
struct SDL_WindowEvent;

namespace kelda {

// The desktop's own scale as a whole number, 0 when it gives none: GDK_SCALE
// (a whole number), else QT_SCALE_FACTOR, else `dpi` / 96 (the DPI that the
// desktop gives the window: desktop_scale.h). Fractions are rounded, halves
// up. Values that are missing, unreadable or below 1 are passed over.
int desktop_scale(const char* gdk_scale, const char* qt_scale_factor, double dpi);

// Copies `rect` of `from` (clipped to it) into `to`, a 32-bit surface of the
// frame's own layout (0x00RRGGBB), each pixel enlarged to a scale x scale block.
void enlarge(const Pixels& from, SDL_Surface* to, const Area& rect, int scale);

class SdlBackend : public Backend {
public:
    // Opens the video side; the window is created hidden. Throws StartupError.
    SdlBackend(int width, int height, const std::string& caption);
    ~SdlBackend() override;

    int64_t now_ms() override;
    bool poll(InputEvent& event) override;
    Wait wait(InputEvent& event, int64_t deadline_ms) override;
    void sleep_ms(int ms) override;
    void present(const Frame& frame, const Area* areas, int count) override;
    int factor() const override;
    void show() override;
    void set_hand_cursor(bool hand) override;
    void show_message(const std::string& title, const std::string& text) override;
    Cues* cues() override { return &cues_; }

    // Where a gamepad's Start and the F2 key press the mouse: the new-game
    // button's centre.
    void set_new_game_point(int x, int y);

    // Where a press stays a press (press_areas.h): everywhere else on the
    // picture, a drag moves the window.
    void set_press_areas(std::vector<Area> areas);

    // Sets the window's icon from an ICO file's bytes; a bad icon is ignored.
    void set_icon(const void* ico, size_t size);

private:
    void open_video();
    bool translate(const SDL_Event& in, InputEvent& out);
    bool translate_key(const SDL_KeyboardEvent& in, InputEvent& out);
    bool translate_window(const SDL_WindowEvent& in, InputEvent& out);
    void at_client(int x, int y, InputEvent& out) const;
    bool take_pending(InputEvent& out);
    bool take_destroyed(InputEvent& out);
    SDL_Surface* drawable(SDL_Surface* area);
    int fit_to_display(double dpi);
    void follow_dpi(int dpi);
    void tell_once(bool& told, const char* what);
    void follow_visibility();
    void set_scale(int scale);
    void set_full_screen(bool on);
    void redraw();
    SDL_Surface* picture_area(SDL_Surface* screen);
    Placement placement() const;
    Placement placement_in(const SDL_Surface* screen) const;
    bool boxed(const SDL_Surface* screen) const;
    SDL_Point centred(int scale) const;
    struct Monitor {
        SDL_Rect bounds, usable;
    };
    Monitor monitor_at(int x, int y) const;
    void fit_to_monitor();
    void place_copy();
    void resize_in_place(const SDL_Rect* from = nullptr);
    void start_services();
    static SDL_HitTestResult hit_test(SDL_Window* window, const SDL_Point* at, void* backend);

    SDL_Window* window_ = nullptr;
    // Where frames are enlarged when the window's own surface is not laid out
    // as the frame is (0x00RRGGBB in 32 bits); null when it is.
    SDL_Surface* staging_ = nullptr;
    int width_, height_;
    int scale_ = 1, max_scale_ = 1;
    int display_ = 0;  // the screen that the window starts on (and, on Windows, the one a DPI change brought it to)
    bool centre_next_ = false;  // the next resize centres the window on its monitor
    WindowKeys window_keys_;
    NewGameKey new_game_key_;
    bool full_screen_ = false;
    SDL_Rect windowed_{};            // the window's place before full screen
    Placement place_;                // of the frame in the window, as last drawn
    SDL_Surface* area_ = nullptr;    // the frame's place inside the window surface, in full screen
    // Which window surface something was done to: SDL makes a new one when
    // the window's size changes.
    struct SurfaceMark {
        const void* pixels = nullptr;
        int w = 0, h = 0;
        bool is(const SDL_Surface* s) const { return pixels == s->pixels && w == s->w && h == s->h; }
        void set(const SDL_Surface* s) { *this = {s->pixels, s->w, s->h}; }
    };
    SurfaceMark area_of_;  // the window surface that area_ lies in
    SurfaceMark blacked_;  // the one made black around the frame
    bool push_whole_ = false;        // the next push takes the whole window (the black around too)
    std::vector<SDL_Rect> pushed_;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    std::function<void(const std::string&)> notice_;  // one line on stderr, under the caption
    std::string settings_;  // where the chosen size is kept (settings_folder.h)
    bool size_unkept_told_ = false;  // a size that could not be kept is said once
    bool destroyed_told_ = false;
    bool full_screen_told_ = false;  // a failed switch is said once
    bool staging_told_ = false;      // so is a staging surface that cannot be had
    bool staging_missed_ = false;    // a repaint went undrawn for want of one
    Mixer mixer_;
    MixerCues cues_{mixer_};
    std::unique_ptr<class AudioOutput> audio_;
    std::unique_ptr<class SdlGamepads> pads_;
    std::deque<InputEvent> pending_;  // what a pad stands for, and rescales: not yet taken
    bool shown_ = false;
    UnseenHold unseen_;  // the game's time while the window is minimised or hidden
    bool frame_on_screen_ = false;
    bool services_started_ = false;
    std::vector<Area> press_areas_;
};

}  // namespace kelda
