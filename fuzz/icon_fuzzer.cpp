// Icon fuzz target: any bytes handed to the decoder that turns the program's
// icon into the window's. It must either give a surface of at most 256 x 256
// or refuse; a read past the bytes (AddressSanitizer), a crash or a hang is a
// fault. Seeds: the committed icons.
#include "desktop/icon.h"

#include <SDL.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SDL_Surface* icon = kelda::decode_icon(data, size);
    if (icon && (icon->w < 1 || icon->w > 256 || icon->h < 1 || icon->h > 256)) {
        std::fprintf(stderr, "decode_icon gave a %d x %d surface\n", icon->w, icon->h);
        std::abort();
    }
    SDL_FreeSurface(icon);
    return 0;
}
