#include "toolkit/sdl_backend.h"

#include "toolkit/icon.h"
#include "toolkit/keys.h"
#include "toolkit/player.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <dlfcn.h>

namespace kelda {

namespace {

// While a cue sounds the loop looks in this often, so that it can pause the
// device once the cue is over: an open device otherwise wakes its thread tens
// of times a second even in silence.
constexpr int kAudioSettleMs = 100;

void audio_callback(void* mixer, Uint8* stream, int len) {
    static_cast<Mixer*>(mixer)->render(reinterpret_cast<int16_t*>(stream), len / static_cast<int>(sizeof(int16_t)));
}

void say_nothing(const char*, int, const char*, int, const char*, ...) {}

// The ALSA library prints its own complaints to stderr when there is no sound
// card; a game that simply runs silent there should say nothing. SDL loads the
// library itself, so the handler is set on the same shared copy.
void quiet_alsa() {
    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (!alsa) return;
    using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
    using SetHandler = int (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
        set(say_nothing);
}

MouseButton button_of(Uint8 b) {
    return b == SDL_BUTTON_RIGHT ? MouseButton::Right : b == SDL_BUTTON_MIDDLE ? MouseButton::Middle : MouseButton::Left;
}

}  // namespace

SdlBackend::SdlBackend(int width, int height, const std::string& caption) {
    // Without this SDL probes OpenGL for a surface it never needs: the frame is
    // composed in software and goes straight to the screen.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_PING, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) throw StartupError(std::string("Cannot open the display: ") + SDL_GetError());

    SDL_Rect screen{0, 0, width, height};
    SDL_GetDisplayBounds(0, &screen);
    const int left = screen.x + std::max(0, (screen.w - width) / 2);
    const int top = screen.y + std::max(0, (screen.h - height) / 2);
    window_ = SDL_CreateWindow(caption.c_str(), left, top, width, height, SDL_WINDOW_BORDERLESS | SDL_WINDOW_HIDDEN);
    if (!window_) throw StartupError(std::string("Cannot create the window: ") + SDL_GetError());
    SDL_StopTextInput();  // typing gives key events only
    SDL_EventState(SDL_TEXTINPUT, SDL_DISABLE);
    SDL_EventState(SDL_TEXTEDITING, SDL_DISABLE);
}

SdlBackend::~SdlBackend() {
    if (audio_device_) SDL_CloseAudioDevice(audio_device_);
    if (hand_) SDL_FreeCursor(hand_);
    if (arrow_) SDL_FreeCursor(arrow_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_Quit();
}

int64_t SdlBackend::now_ms() { return static_cast<int64_t>(SDL_GetTicks64()); }

SDL_Surface* SdlBackend::frame() { return SDL_GetWindowSurface(window_); }

void SdlBackend::present(const SDL_Rect* rects, int count) {
    if (count <= 0) return;
    SDL_UpdateWindowSurfaceRects(window_, rects, count);
    if (shown_) frame_on_screen_ = true;
}

void SdlBackend::show() {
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
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), shown_ ? window_ : nullptr);
}

void SdlBackend::sleep_ms(int ms) {
    settle_audio();  // a cue asked for just before the pause sounds through it
    SDL_Delay(static_cast<Uint32>(std::max(ms, 0)));
}

void SdlBackend::open_audio() {
    audio_tried_ = true;
    quiet_alsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;  // no sound here: the game runs silent
    SDL_AudioSpec want{};
    want.freq = Mixer::kRate;
    want.format = AUDIO_S16SYS;
    want.channels = 1;
    want.samples = 512;
    want.callback = audio_callback;
    want.userdata = &mixer_;
    audio_device_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (audio_device_) mixer_.set_wake([this] { settle_audio(); });
}

// Runs the device while a cue sounds and pauses it in silence.
void SdlBackend::settle_audio() {
    if (!audio_device_) return;
    const bool sounding = mixer_.any_sounding();
    if (sounding == !audio_paused_) return;
    audio_paused_ = !sounding;
    SDL_PauseAudioDevice(audio_device_, audio_paused_ ? 1 : 0);
}

bool SdlBackend::translate(const SDL_Event& in, InputEvent& out) {
    using K = InputEvent::Kind;
    out = InputEvent{};
    switch (in.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            out.kind = in.type == SDL_KEYDOWN ? K::Key : K::KeyUp;
            out.vk = virtual_key(in.key.keysym.sym);
            return true;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            out.kind = in.type == SDL_MOUSEBUTTONDOWN ? K::Press : K::Release;
            out.x = in.button.x;
            out.y = in.button.y;
            out.button = button_of(in.button.button);
            // Presses alternate single and double: the 2nd, 4th, ... of a run.
            out.double_click = in.type == SDL_MOUSEBUTTONDOWN && in.button.clicks >= 2 && in.button.clicks % 2 == 0;
            return true;
        case SDL_MOUSEMOTION:
            out.kind = K::Motion;
            out.x = in.motion.x;
            out.y = in.motion.y;
            return true;
        case SDL_QUIT: out.kind = K::Close; return true;
        case SDL_WINDOWEVENT:
            if (in.window.event == SDL_WINDOWEVENT_EXPOSED) {
                out.kind = K::Expose;
                return true;
            }
            if (in.window.event == SDL_WINDOWEVENT_CLOSE) {
                out.kind = K::Close;
                return true;
            }
            return false;
        default: return false;
    }
}

bool SdlBackend::poll(InputEvent& event) {
    SDL_Event e;
    while (SDL_PollEvent(&e))
        if (translate(e, event)) return true;
    return false;
}

Backend::Wait SdlBackend::wait(InputEvent& event, int64_t deadline_ms) {
    if (frame_on_screen_ && !audio_tried_) open_audio();
    for (;;) {
        settle_audio();
        int timeout = -1;
        if (deadline_ms >= 0) timeout = static_cast<int>(std::max<int64_t>(0, deadline_ms - now_ms()));
        if (!audio_paused_ && (timeout < 0 || timeout > kAudioSettleMs)) timeout = kAudioSettleMs;
        SDL_Event e;
        if (SDL_WaitEventTimeout(&e, timeout)) {
            if (translate(e, event)) return Wait::Event;
            continue;
        }
        if (deadline_ms >= 0 && now_ms() >= deadline_ms) return Wait::Timeout;
    }
}

}  // namespace kelda
