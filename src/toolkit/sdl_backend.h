// The real platform: one borderless SDL window centred on the primary screen,
// composed in software and pushed with one surface update per repaint, its
// input turned into the loop's events, and the cue mixer on SDL's audio
// device, opened only after the first frame is on screen. Created by the entry.
#pragma once

#include "toolkit/backend.h"
#include "toolkit/mixer.h"

#include <string>

struct SDL_Window;
struct SDL_Cursor;
union SDL_Event;

namespace kelda {

class SdlBackend : public Backend {
public:
    // Opens the video side; the window is created hidden. Throws StartupError.
    SdlBackend(int width, int height, const std::string& caption);
    ~SdlBackend() override;

    int64_t now_ms() override;
    bool poll(InputEvent& event) override;
    Wait wait(InputEvent& event, int64_t deadline_ms) override;
    void sleep_ms(int ms) override;
    SDL_Surface* frame() override;
    void present(const SDL_Rect* rects, int count) override;
    void show() override;
    void set_hand_cursor(bool hand) override;
    void show_message(const std::string& title, const std::string& text) override;
    Mixer* mixer() override { return &mixer_; }

    // Sets the window's icon from an ICO file's bytes; a bad icon is ignored.
    void set_icon(const void* ico, size_t size);

private:
    bool translate(const SDL_Event& in, InputEvent& out);
    void open_audio();
    void settle_audio();

    SDL_Window* window_ = nullptr;
    SDL_Cursor* hand_ = nullptr;
    SDL_Cursor* arrow_ = nullptr;
    Mixer mixer_;
    unsigned audio_device_ = 0;
    bool audio_tried_ = false;
    bool audio_paused_ = true;
    bool shown_ = false;
    bool frame_on_screen_ = false;
};

}  // namespace kelda
