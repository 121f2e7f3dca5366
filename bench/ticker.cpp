// A plain loop that wakes every 50 ms: the same window as the floor, waiting
// in SDL's event wait with a timeout and doing nothing on each wake; a key
// press repaints a small square. It holds the same sound device as the game
// (the same format and buffer, opened and played, silent), so that the idle
// benchmark sets the game's cost of play beside a loop that pays for the same
// device thread; where no device opens, neither pays. The latency benchmark
// sets the game's key-to-screen time beside it. It sits in the corner of the
// screen, clear of the game's centred window.
//
//   kelda-ticker [SAMPLES]   (the device's buffer; the game's by default)
#include "desktop/audio_output.h"
#include "desktop/mixer.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

namespace {

void silence(void*, Uint8* stream, int len) { std::memset(stream, 0, static_cast<size_t>(len)); }

}  // namespace

int main(int argc, char** argv) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("Ticker", 0, 0, 373, 229,
                                          SDL_WINDOW_BORDERLESS);
    if (!window) return 1;
    SDL_Surface* frame = SDL_GetWindowSurface(window);
    SDL_FillRect(frame, nullptr, SDL_MapRGB(frame->format, 215, 215, 122));
    SDL_UpdateWindowSurface(window);
    SDL_AudioDeviceID device = 0;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want{};
        want.freq = kelda::Mixer::kRate;
        want.format = AUDIO_S16SYS;
        want.channels = 1;
        want.samples = static_cast<Uint16>(argc > 1 ? std::atoi(argv[1]) : kelda::AudioOutput::kBufferSamples);
        want.callback = silence;
        device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (device) SDL_PauseAudioDevice(device, 0);
    }
    Uint64 next = SDL_GetTicks64() + 50;
    for (;;) {
        const Uint64 now = SDL_GetTicks64();
        if (now >= next) next += 50 * ((now - next) / 50 + 1);
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, static_cast<int>(next - now))) continue;
        if (e.type == SDL_QUIT) break;
        if (e.type == SDL_KEYDOWN) {
            static bool dark = false;
            SDL_Rect square{170, 100, 30, 30};
            SDL_FillRect(frame, &square, dark ? 0 : SDL_MapRGB(frame->format, 156, 148, 135));
            dark = !dark;
            SDL_UpdateWindowSurfaceRects(window, &square, 1);
        }
    }
    if (device) SDL_CloseAudioDevice(device);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
