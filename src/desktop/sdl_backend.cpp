#include "desktop/sdl_backend.h"

#include "desktop/audio_output.h"
#include "desktop/copy_slot.h"
#include "toolkit/startup_error.h"
#include "desktop/desktop_scale.h"
#include "desktop/dpi_watch.h"
#include "desktop/icon.h"
#include "desktop/keys.h"
#include "desktop/message_box.h"
#include "desktop/monitor_area.h"
#include "desktop/paused_picture.h"
#include "desktop/sdl_gamepad.h"
#include "desktop/setting_number.h"
#include "desktop/settings_folder.h"
#include "desktop/video_start.h"
#include "desktop/visual_choice.h"
#include "desktop/window_destruction.h"
#include "desktop/window_size_memory.h"
#include "toolkit/sharp_factor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

namespace kelda {

namespace {

// While the sound device is open the loop looks in this often, so that it
// can pause and later close it in silence.
constexpr int kAudioSettleMs = 100;
// A pause looks this often whether the window has been minimised or shown
// again, so that it stands still out of sight.
constexpr int kPauseLookMs = 50;

// The platform's own clock, which the sound and the pads keep to; the
// game's (now_ms) stands still while the window is out of sight.
int64_t platform_ms() { return static_cast<int64_t>(SDL_GetTicks64()); }

// How far each later copy of the game opens below and right of the one before.
constexpr int kCopyStep = 32;

MouseButton button_of(Uint8 b) {
    return b == SDL_BUTTON_RIGHT ? MouseButton::Right : b == SDL_BUTTON_MIDDLE ? MouseButton::Middle : MouseButton::Left;
}

// Half of n, rounded towards minus infinity.
int floor_half(int n) { return n >= 0 ? n / 2 : -((1 - n) / 2); }

// A scale as a whole number, halves rounded up; 0 below 1 or absurdly large.
int whole_scale(double scale) { return scale >= 1 && scale <= 64 ? static_cast<int>(std::floor(scale + 0.5)) : 0; }

// How an optional service (the sound device, the pads' watches) says that it
// cannot run: one line on stderr under the program's caption, never a box.
std::function<void(const std::string&)> notice(const std::string& caption) {
    return [caption](const std::string& what) { std::fprintf(stderr, "%s: %s\n", caption.c_str(), what.c_str()); };
}

// A second press counts as a double click only within 2 client pixels of the
// first (the usual 4 x 4 pixel box), not SDL's 32: a quick click on GAME and
// then EXIT, 27 pixels below, is two clicks.
void set_double_click_radius(int scale) {
    SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, std::to_string(2 * scale).c_str());
}

}  // namespace

int desktop_scale(const char* gdk_scale, const char* qt_scale_factor, double dpi) {
    const double gdk = read_setting_number(gdk_scale ? gdk_scale : "");
    if (gdk == std::floor(gdk) && whole_scale(gdk)) return whole_scale(gdk);
    if (int qt = whole_scale(read_setting_number(qt_scale_factor ? qt_scale_factor : ""))) return qt;
    return whole_scale(dpi / 96);
}

void enlarge(const Pixels& from, SDL_Surface* to, const Area& rect, int scale) {
    const int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
    const int x1 = std::min({rect.x + rect.w, from.width, (to->w + scale - 1) / scale});
    const int y1 = std::min({rect.y + rect.h, from.height, (to->h + scale - 1) / scale});
    if (x0 >= x1 || y0 >= y1) return;
    const int out_x0 = x0 * scale, out_x1 = std::min(x1 * scale, to->w);
    for (int y = y0; y < y1; ++y) {
        const uint32_t* in = from.row(y) + x0;
        uint32_t* first = reinterpret_cast<uint32_t*>(static_cast<Uint8*>(to->pixels) + y * scale * to->pitch) + out_x0;
        if (scale == 1) {
            std::memcpy(first, in, static_cast<size_t>(x1 - x0) * sizeof(uint32_t));
            continue;
        }
        uint32_t* out = first;
        for (int x = out_x0; x < out_x1; ++x) *out++ = in[x / scale - x0];
        const int rows = std::min(scale, to->h - y * scale);
        for (int r = 1; r < rows; ++r)
            std::memcpy(reinterpret_cast<Uint8*>(first) + r * to->pitch, first,
                        static_cast<size_t>(out_x1 - out_x0) * sizeof(uint32_t));
    }
}

SdlBackend::SdlBackend(int width, int height, const std::string& caption)
    : width_(width),
      height_(height),
      notice_(notice(caption)),
      settings_(settings_folder()),
      audio_(std::make_unique<AudioOutput>(mixer_, notice(caption))),
      pads_(std::make_unique<SdlGamepads>(notice(caption))) {
    mixer_.set_wake([this] { audio_->settle(platform_ms()); });
    // Without this SDL probes OpenGL for a surface it never needs: the frame is
    // composed in software and goes straight to the screen.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // A click that brings the window to the front is a click on it too: the
    // first click on GAME starts a game, as it would in the active window.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // The event thread holds still through the game's pauses (Sleep) and
    // cannot answer the window manager's pings then: without them, the window
    // manager never takes the game for hung.
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_PING, "0");
    open_video();

    const SDL_Point place = centred(1);
    const auto create = [&] {
        window_ = SDL_CreateWindow(caption.c_str(), place.x, place.y, width, height,
                                   SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
        if (!window_) throw StartupError(std::string("Cannot create the window: ") + SDL_GetError());
    };
    create();
    SDL_StopTextInput();  // typing gives key events only
    SDL_EventState(SDL_TEXTINPUT, SDL_DISABLE);
    SDL_EventState(SDL_TEXTEDITING, SDL_DISABLE);

    if (!SDL_GetWindowSurface(window_)) {
        // A screen whose default visual SDL cannot draw to (10 bits a colour,
        // 8-bit colour) may offer one of 24 or 32 bits: the window is made
        // again in that.
        const std::string error = std::string("Cannot draw in the window: ") + SDL_GetError();
        int depth = 0;
        if (!choose_drawable_visual(window_, depth)) {
            if (!depth) throw StartupError(error);
            throw StartupError(error + " (the screen is " + std::to_string(depth) +
                               " bits deep and has no visual of 24 or 32 bits)");
        }
        SDL_DestroyWindow(window_);
        window_ = nullptr;
        create();
        if (!SDL_GetWindowSurface(window_)) throw StartupError(error);
    }
    watch_for_destruction(window_);
    watch_dpi(window_);

    scale_ = fit_to_display(desktop_dpi(window_));
    if (const int kept = remembered_factor(settings_))  // the size the player chose last time, if it fits
        scale_ = sharp_factor(std::min(kept, max_scale_));
    set_double_click_radius(scale_);
    if (scale_ > 1) {  // centred on the primary screen at its starting size
        SDL_SetWindowSize(window_, width_ * scale_, height_ * scale_);
        const SDL_Point at = centred(scale_);
        SDL_SetWindowPosition(window_, at.x, at.y);
    }
}

// A second copy of the game a step below and right of the first, not over
// it, within the screen's usable area however many copies run. Its slot is
// taken as the window is first shown, once the cues have been read, so that
// a process short of descriptors spends the slot's last.
void SdlBackend::place_copy() {
    const int copy = take_copy_slot();
    if (!copy) return;
    int x, y;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_Rect usable{x, y, width_ * scale_, height_ * scale_};
    if (SDL_GetDisplayUsableBounds(display_, &usable) != 0) SDL_GetDisplayBounds(display_, &usable);
    SDL_SetWindowPosition(window_, kept_within(x + copy * kCopyStep, width_ * scale_, usable.x, usable.w),
                          kept_within(y + copy * kCopyStep, height_ * scale_, usable.y, usable.h));
}

// Starts SDL's video side where the player can see it (video_start.h).
void SdlBackend::open_video() { start_video(); }

// The starting factor on the window's screen, to which the desktop gives
// `dpi` (0: none), with the largest factor that fits there as the limit of
// the scale keys.
int SdlBackend::fit_to_display(double dpi) {
    SDL_Rect usable{0, 0, width_, height_};
    if (SDL_GetDisplayUsableBounds(display_, &usable) != 0) SDL_GetDisplayBounds(display_, &usable);
    max_scale_ = largest_fitting_scale(usable.w, usable.h, width_, height_);
    const int desktop = desktop_scale(SDL_getenv("GDK_SCALE"), SDL_getenv("QT_SCALE_FACTOR"), dpi);
    return choose_scale(usable.w, usable.h, width_, height_, desktop);
}

// The window has come onto a monitor of `dpi`, or its monitor's DPI was
// changed (dpi_watch.h): it takes the factor that it would start at there,
// as the scale keys give it one, centred on that monitor. In full screen it
// takes the factor when it comes back.
void SdlBackend::follow_dpi(int dpi) {
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display >= 0) display_ = display;
    const int factor = fit_to_display(dpi);
    if (full_screen_) {
        scale_ = factor;
        return;
    }
    centre_next_ = true;
    set_scale(factor);
}

// The monitor under (x, y), or the nearest: the system's own list where it
// has one (monitor_area.h), else SDL's displays; usable is without the
// desktop's panels, where SDL knows them.
SdlBackend::Monitor SdlBackend::monitor_at(int x, int y) const {
    SDL_Rect system{};
    const bool from_system = system_monitor_at(window_, x, y, system);
    const auto distance = [x, y](const SDL_Rect& r) {
        const long long dx = x < r.x ? r.x - x : x >= r.x + r.w ? x - (r.x + r.w - 1) : 0;
        const long long dy = y < r.y ? r.y - y : y >= r.y + r.h ? y - (r.y + r.h - 1) : 0;
        return dx * dx + dy * dy;
    };
    Monitor best{{0, 0, width_, height_}, {0, 0, width_, height_}};
    long long nearest = -1;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(i, &bounds) != 0) continue;
        const bool pick =
            from_system ? SDL_RectEquals(&bounds, &system) == SDL_TRUE : nearest < 0 || distance(bounds) < nearest;
        if (!pick) continue;
        nearest = distance(bounds);
        best.bounds = best.usable = bounds;
        SDL_GetDisplayUsableBounds(i, &best.usable);
        if (from_system) return best;
    }
    if (from_system) best.bounds = best.usable = system;  // a monitor that SDL does not list
    return best;
}

// The largest factor that the scale keys may give on the window's monitor.
void SdlBackend::fit_to_monitor() {
    int x, y, w, h;
    SDL_GetWindowPosition(window_, &x, &y);
    SDL_GetWindowSize(window_, &w, &h);
    const Monitor m = monitor_at(x + w / 2, y + h / 2);
    max_scale_ = largest_fitting_scale(m.usable.w, m.usable.h, width_, height_);
}

// The place of the window at `scale` in the centre of its screen.
SDL_Point SdlBackend::centred(int scale) const {
    SDL_Rect screen{0, 0, width_ * scale, height_ * scale};
    SDL_GetDisplayBounds(display_, &screen);
    const Placement at = centred_at(screen.w, screen.h, width_, height_, scale);
    return {screen.x + at.x, screen.y + at.y};
}

// The window at its scale's size, about its own centre, on the monitor it is
// on and within its usable area. A window centred on its monitor (within the
// halves that centring drops) stays centred on it, as one that a change of
// DPI brought there is centred on it. `from`: where the window was, when
// SDL's word on it may lag (a window manager that gives back the window's
// place after full screen in its own time); else SDL's.
void SdlBackend::resize_in_place(const SDL_Rect* from) {
    int x, y, w, h;
    if (from) {
        x = from->x, y = from->y, w = from->w, h = from->h;
    } else {
        SDL_GetWindowPosition(window_, &x, &y);
        SDL_GetWindowSize(window_, &w, &h);
    }
    const int twice_cx = 2 * x + w, twice_cy = 2 * y + h;  // the centre in half pixels
    const Monitor m = monitor_at(twice_cx / 2, twice_cy / 2);
    const int nw = width_ * scale_, nh = height_ * scale_;
    const bool centred = std::abs(twice_cx - (2 * m.bounds.x + m.bounds.w)) <= 1 &&
                         std::abs(twice_cy - (2 * m.bounds.y + m.bounds.h)) <= 1;
    int nx, ny;
    if (centred || std::exchange(centre_next_, false)) {
        const Placement at = centred_at(m.bounds.w, m.bounds.h, width_, height_, scale_);
        nx = m.bounds.x + at.x;
        ny = m.bounds.y + at.y;
    } else {
        nx = kept_within(floor_half(twice_cx - nw), nw, m.usable.x, m.usable.w);
        ny = kept_within(floor_half(twice_cy - nh), nh, m.usable.y, m.usable.h);
    }
    centre_next_ = false;
    SDL_SetWindowSize(window_, nw, nh);
    SDL_SetWindowPosition(window_, nx, ny);
}

void SdlBackend::set_scale(int scale) {
    scale = std::clamp(scale, 1, max_scale_);
    if (scale == scale_) return;
    scale_ = scale;
    set_double_click_radius(scale_);
    resize_in_place();
    redraw();
}

SdlBackend::~SdlBackend() {
    audio_.reset();  // before SDL goes
    pads_.reset();
    if (staging_) SDL_FreeSurface(staging_);
    if (area_) SDL_FreeSurface(area_);
    if (hand_) SDL_FreeCursor(hand_);
    if (arrow_) SDL_FreeCursor(arrow_);
    // A window that another client destroyed is not destroyed again, nor the
    // display closed: SDL would have the X library report the window as
    // missing, with its own handler, as it closes the display. The process
    // ends now and the connection with it.
    if (window_destroyed()) return;
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

int64_t SdlBackend::now_ms() { return unseen_.game_time(platform_ms()); }

// A window minimised or hidden (by the window manager, another program)
// holds the game; one that only loses the keyboard's focus does not.
void SdlBackend::follow_visibility() {
    const bool out_of_sight = shown_ && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN));
    if (out_of_sight)
        unseen_.hide(platform_ms());
    else
        unseen_.show(platform_ms());
}

// Says `what` and SDL's word on it, unless `told` says that it has been said.
[[gnu::always_inline]] inline void SdlBackend::tell_once(bool& told, const char* what) {
    if (told) return;
    told = true;
    std::string text(what);
    text += SDL_GetError();
    notice_(text);
}

// The surface that frames are enlarged into: the picture's area of the
// window surface when it is laid out as the frame is, else a staging surface
// of its size that is blitted (converting) to it.
SDL_Surface* SdlBackend::drawable(SDL_Surface* area) {
    const Uint32 f = area->format->format;
    if (f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888) return area;
    if (!staging_ || staging_->w != area->w || staging_->h != area->h) {
        if (staging_) SDL_FreeSurface(staging_);
        staging_ = SDL_CreateRGBSurfaceWithFormat(0, area->w, area->h, 32, SDL_PIXELFORMAT_RGB888);
        // Without it the picture stays as it was, and each repaint tries
        // again; the first that can draw draws the whole window.
        if (!staging_) {
            tell_once(staging_told_, "the picture cannot be drawn for now: ");
            staging_missed_ = true;
        }
        if (staging_ && staging_missed_) {
            staging_missed_ = false;
            redraw();
        }
    }
    return staging_;
}

void SdlBackend::present(const Frame& frame, const Area* areas, int count) {
    if (count <= 0) return;
    SDL_Surface* screen = SDL_GetWindowSurface(window_);
    if (!screen) return;
    if (boxed(screen) && !blacked_.is(screen)) {  // a new surface: black around the picture first
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        blacked_.set(screen);
        push_whole_ = true;
    }
    SDL_Surface* area = picture_area(screen);
    if (!area) return;
    const int f = place_.factor;
    // The frame holds `frame.scale` pixels per window pixel; the rest of the
    // factor is enlarged here. A frame composed for another factor is not
    // shown: the loop is asked to compose one for this factor first.
    if (f % frame.scale != 0) return redraw();
    const int rest = f / frame.scale;
    SDL_Surface* to = drawable(area);
    if (!to) return;
    pushed_.clear();
    for (int i = 0; i < count; ++i) {
        const Area& a = areas[i];
        enlarge(frame, to, scaled(a, frame.scale), rest);
        const Area shown = scaled(a, f);
        SDL_Rect r{shown.x, shown.y, shown.w, shown.h};
        if (to != area) SDL_BlitSurface(to, &r, area, &r);
        pushed_.push_back({place_.x + r.x, place_.y + r.y, r.w, r.h});
    }
    if (push_whole_)
        SDL_UpdateWindowSurface(window_);
    else
        SDL_UpdateWindowSurfaceRects(window_, pushed_.data(), static_cast<int>(pushed_.size()));
    push_whole_ = false;
    if (shown_) frame_on_screen_ = true;
}

// Where the frame goes in the window surface: the whole surface at the
// window's scale, or in full screen (or in a window that another program
// gave another size) the centred area at the largest factor that fits, as a
// surface that shares the window surface's pixels.
SDL_Surface* SdlBackend::picture_area(SDL_Surface* screen) {
    const Placement place = placement_in(screen);
    if (!boxed(screen)) {
        place_ = place;
        return screen;
    }
    if (area_ && area_of_.is(screen) && place.factor == place_.factor && place.x == place_.x &&
        place.y == place_.y)
        return area_;
    if (area_) SDL_FreeSurface(area_);
    place_ = place;
    area_of_.set(screen);
    const int bpp = screen->format->BytesPerPixel;
    area_ = SDL_CreateRGBSurfaceWithFormatFrom(
        static_cast<Uint8*>(screen->pixels) + place.y * screen->pitch + place.x * bpp,
        std::min(width_ * place.factor, screen->w - place.x), std::min(height_ * place.factor, screen->h - place.y),
        screen->format->BitsPerPixel, screen->pitch, screen->format->format);
    set_double_click_radius(place_.factor);
    return area_;
}

// The whole window to be drawn afresh, at the factor it now shows the
// picture at: in full screen black goes around the picture first, and the
// loop is asked to compose the window for that factor (which repaints it
// whole, with the picture set that suits the factor).
void SdlBackend::redraw() {
    blacked_ = SurfaceMark{};
    push_whole_ = true;
    InputEvent rescale;
    rescale.kind = InputEvent::Kind::Rescale;
    rescale.scale = factor();
    if (pending_.empty() || pending_.back().kind != InputEvent::Kind::Rescale || pending_.back().scale != rescale.scale)
        pending_.push_back(rescale);
}

// Where the picture is shown now: at the window's scale, or in full screen
// where the window surface's size puts it (as picture_area finds it). The
// mouse is mapped through this, not through the last drawing's place, so a
// click that comes between a change of size and the next repaint still
// lands where the player sees the picture.
Placement SdlBackend::placement() const { return placement_in(SDL_GetWindowSurface(window_)); }

Placement SdlBackend::placement_in(const SDL_Surface* screen) const {
    if (!screen) return full_screen_ ? place_ : Placement{scale_, 0, 0};
    if (!boxed(screen)) return Placement{scale_, 0, 0};
    return centred_placement(screen->w, screen->h, width_, height_);
}

// Whether the picture is shown boxed in black: in full screen, and in a
// window that is not the size of its scale (another program resized it:
// the game never lets the player do so).
bool SdlBackend::boxed(const SDL_Surface* screen) const {
    return full_screen_ || screen->w != width_ * scale_ || screen->h != height_ * scale_;
}

int SdlBackend::factor() const { return placement().factor; }

void SdlBackend::set_full_screen(bool on) {
    SDL_Rect windowed = windowed_;
    if (on) {  // its place to come back to
        SDL_GetWindowPosition(window_, &windowed.x, &windowed.y);
        SDL_GetWindowSize(window_, &windowed.w, &windowed.h);
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)  // it stays as it is
        return tell_once(full_screen_told_, on ? "full screen cannot be had: " : "full screen cannot be left: ");
    full_screen_ = on;
    windowed_ = windowed;
    if (!on) {
        if (area_) SDL_FreeSurface(area_);
        area_ = nullptr;
        area_of_ = blacked_ = SurfaceMark{};
        set_double_click_radius(scale_);
        resize_in_place(&windowed_);
    }
    redraw();
}

void SdlBackend::show() {
    place_copy();
    SDL_ShowWindow(window_);
    SDL_RaiseWindow(window_);
    shown_ = true;
}

void SdlBackend::set_icon(const void* ico, size_t size) {
    if (SDL_Surface* icon = decode_icon(ico, size)) {
        SDL_SetWindowIcon(window_, icon);
        SDL_FreeSurface(icon);
    }
}

void SdlBackend::set_hand_cursor(bool hand) {
    SDL_Cursor*& cursor = hand ? hand_ : arrow_;
    if (!cursor) cursor = SDL_CreateSystemCursor(hand ? SDL_SYSTEM_CURSOR_HAND : SDL_SYSTEM_CURSOR_ARROW);
    if (cursor) SDL_SetCursor(cursor);
}

void SdlBackend::show_message(const std::string& title, const std::string& text) {
    show_error_box(title, text, shown_ ? window_ : nullptr);
}

void SdlBackend::sleep_ms(int ms) {
    audio_->settle(platform_ms());  // a cue asked for just before the pause sounds through it
    show_picture_before_pause();
    // The pause ends when the game's time reaches its end: out of sight it
    // stands still. (The events stay queued for the loop.)
    const int64_t end = now_ms() + std::max(ms, 0);
    for (int64_t left = end - now_ms(); left > 0; left = end - now_ms()) {
        SDL_Delay(static_cast<Uint32>(unseen_.unseen() ? kPauseLookMs : std::min<int64_t>(left, kPauseLookMs)));
        SDL_PumpEvents();
        follow_visibility();
    }
}

bool SdlBackend::translate(const SDL_Event& in, InputEvent& out) {
    out = InputEvent{};
    switch (in.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: return translate_key(in.key, out);
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.kind = in.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Kind::Press : InputEvent::Kind::Release;
            at_client(in.button.x, in.button.y, out);
            out.button = button_of(in.button.button);
            // Presses alternate single and double: the 2nd, 4th, ... of a run.
            out.double_click = in.type == SDL_MOUSEBUTTONDOWN && in.button.clicks >= 2 && in.button.clicks % 2 == 0;
            return true;
        case SDL_MOUSEMOTION:
            out.kind = InputEvent::Kind::Motion;
            at_client(in.motion.x, in.motion.y, out);
            return true;
        case SDL_QUIT: out.kind = InputEvent::Kind::Close; return true;
        case SDL_WINDOWEVENT: return translate_window(in.window, out);
        case SDL_AUDIODEVICEREMOVED:
            if (!in.adevice.iscapture) audio_->removed(in.adevice.which);
            return false;
        default:
            if (const int dpi = dpi_change(in)) follow_dpi(dpi);
            return false;
    }
}

// A key: the window's own keys (full screen, the scale) act and are kept; F2
// is a click on the new-game button; any other reaches the game by its
// virtual-key code.
bool SdlBackend::translate_key(const SDL_KeyboardEvent& in, InputEvent& out) {
    const bool pressed = in.type == SDL_KEYDOWN;
    const WindowKeys::Verdict v = window_keys_.take(pressed, in.keysym.scancode, in.keysym.sym, in.keysym.mod);
    if (v.toggle) set_full_screen(!full_screen_);
    if (v.step && !full_screen_) {
        fit_to_monitor();
        const int before = scale_;
        set_scale(step_sharp_factor(scale_, v.step, max_scale_));
        if (scale_ != before) {
            const std::string why = remember_factor(settings_, scale_);
            if (!why.empty() && !size_unkept_told_) {
                size_unkept_told_ = true;
                notice_("the window's size is not kept for the next start: " + why);
            }
        }
    }
    if (v.kept) return false;
    out.kind = pressed ? InputEvent::Kind::Key : InputEvent::Kind::KeyUp;
    out.vk = virtual_key(in.keysym.sym, in.keysym.scancode);
    return new_game_key_.take(out) != NewGameKey::Verdict::Drop;
}

// The window uncovered, resized, minimised or shown again, or asked to close.
bool SdlBackend::translate_window(const SDL_WindowEvent& in, InputEvent& out) {
    follow_visibility();
    if (in.event == SDL_WINDOWEVENT_EXPOSED) {
        const SDL_Surface* screen = SDL_GetWindowSurface(window_);
        push_whole_ = screen && boxed(screen);  // the black around the frame is uncovered too
        out.kind = InputEvent::Kind::Expose;
        return true;
    }
    if (in.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
        redraw();  // a new size has come (boxed, the factor and the place follow it)
        return false;
    }
    if (in.event == SDL_WINDOWEVENT_CLOSE) {
        out.kind = InputEvent::Kind::Close;
        return true;
    }
    return false;
}

// A position in the window, in the picture's 1:1 client pixels.
void SdlBackend::at_client(int x, int y, InputEvent& out) const {
    const Placement at = placement();
    out.x = to_client(x - at.x, at.factor);
    out.y = to_client(y - at.y, at.factor);
}

void SdlBackend::set_new_game_point(int x, int y) {
    pads_->set_start_point(x, y);
    new_game_key_.set_point(x, y);
}

void SdlBackend::set_press_areas(std::vector<Area> areas) {
    press_areas_ = std::move(areas);
    SDL_SetWindowHitTest(window_, &SdlBackend::hit_test, this);  // unsupported: the window just does not move
}

// Asked by SDL on the event thread for each press: on the picture but
// outside the press areas, the press begins a move of the window, and never
// reaches the game (nothing of the game lies there). In full screen nothing
// moves.
SDL_HitTestResult SdlBackend::hit_test(SDL_Window*, const SDL_Point* at, void* backend) {
    const SdlBackend& self = *static_cast<const SdlBackend*>(backend);
    if (self.full_screen_) return SDL_HITTEST_NORMAL;
    const Placement& shown = self.place_;
    const int x = to_client(at->x - shown.x, shown.factor), y = to_client(at->y - shown.y, shown.factor);
    if (x < 0 || y < 0 || x >= self.width_ || y >= self.height_) return SDL_HITTEST_NORMAL;
    for (const Area& a : self.press_areas_)
        if (a.contains(x, y)) return SDL_HITTEST_NORMAL;
    return SDL_HITTEST_DRAGGABLE;
}

bool SdlBackend::take_pending(InputEvent& out) {
    if (pending_.empty()) return false;
    out = pending_.front();
    pending_.pop_front();
    return true;
}

// The window destroyed by another client: the game closes as when the
// window is closed, with one line on stderr to say why.
bool SdlBackend::take_destroyed(InputEvent& out) {
    if (!window_destroyed() || destroyed_told_) return false;
    destroyed_told_ = true;
    notice_("the window was destroyed by another program");
    out = InputEvent{};
    out.kind = InputEvent::Kind::Close;
    return true;
}

// The sound and the pads, once the first frame is on screen. Each is
// optional: one that cannot start for want of memory is said once and left
// out, as one without a thread is; the game plays on.
void SdlBackend::start_services() {
    if (services_started_) return;
    services_started_ = true;
    try {
        audio_->start();
    } catch (const std::bad_alloc&) {
        notice_("no sound: there is not enough memory for the sound device");
    }
    try {
        pads_->start();
    } catch (const std::bad_alloc&) {
        notice_("gamepads plugged in from now on go unseen: there is not enough memory to watch for them");
    }
}

bool SdlBackend::poll(InputEvent& event) {
    if (take_destroyed(event)) return true;
    if (take_pending(event)) return true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (pads_->take(e, platform_ms(), pending_)) {
            if (take_pending(event)) return true;
            continue;
        }
        if (translate(e, event)) return true;
    }
    return false;
}

Backend::Wait SdlBackend::wait(InputEvent& event, int64_t deadline_ms) {
    if (frame_on_screen_) start_services();
    for (;;) {
        if (take_destroyed(event) || take_pending(event)) return Wait::Event;
        const int64_t now = platform_ms();
        audio_->settle(now);
        // Out of sight no pad is read, and the wait is for input alone.
        if (!unseen_.unseen()) pads_->update(now);  // when due; what changed is in SDL's queue now
        const int64_t until = unseen_.platform_deadline(deadline_ms);
        int64_t timeout = -1;
        if (until >= 0) timeout = std::max<int64_t>(0, until - now);
        if (audio_->awake() && (timeout < 0 || timeout > kAudioSettleMs)) timeout = kAudioSettleMs;
        const int64_t pads_due = unseen_.unseen() ? -1 : pads_->next_update_ms();
        if (pads_due >= 0 && (timeout < 0 || timeout > pads_due - now)) timeout = std::max<int64_t>(0, pads_due - now);
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, static_cast<int>(timeout))) {
            if (pads_->take(e, platform_ms(), pending_)) continue;
            if (translate(e, event)) return Wait::Event;
            continue;
        }
        if (deadline_ms >= 0 && now_ms() >= deadline_ms) return Wait::Timeout;
    }
}

}  // namespace kelda
